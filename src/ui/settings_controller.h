#pragma once

#include <QObject>

#include <string>
#include <vector>

class QWidget;

namespace tolvan {

class AppContext;
class LanguageTexts;
class LoadSampler;
class SettingsPage;

// What the "Instellingen" page does besides writing its controls into the settings: the
// placement preview, the processor-load display with its threshold line, the language
// list, the dual-screen choice and the page's texts.
class SettingsController : public QObject {
    Q_OBJECT
public:
    // `window` is the parent of the messages.
    SettingsController(AppContext &context, SettingsPage *page, const LoadSampler &sampler, QWidget *window);

    // Puts the texts of section "Tab2" on the page.
    void applyTexts(const LanguageTexts &texts);
    // The language names to choose from, and the one in use; neither runs the choice.
    void showLanguages(const std::vector<std::string> &names);
    void showLanguage(const std::string &name);
    // The dual-screen choice is open with two monitors or more.
    void showMonitorCount();
    // The load graph and the threshold line as they are at start-up.
    void startLoadDisplay();
    // The latest sample, the average and (while the page is seen) the graph.
    void showLoad();

public slots:
    // Shows how the chosen placement looks on a screen of the first monitor's shape.
    void Presentatie();
    // The threshold line follows the threshold and whether it is shown.
    void Edit7Change();

private:
    AppContext &ctx_;
    SettingsPage *page_;
    const LoadSampler &sampler_;
    QWidget *window_;
};

} // namespace tolvan
