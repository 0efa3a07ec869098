#pragma once

#include <QString>

#include <string>

class QLabel;

namespace tolvan {

// Texts from files the user did not write (the downloaded check file, add-on
// descriptions, package titles, language files) are shown literally, never as rich
// text: "<b>x</b>" shows its tags, and an "<img>" in them loads no picture.

// Makes `label` show its text as plain text; returns it.
QLabel *plainTextLabel(QLabel *label);

// A tooltip that shows `text` literally (tooltips take text that looks like markup
// as rich text). Empty stays empty: no tooltip.
QString plainToolTip(const QString &text);

// A language text on a label: an access-key "&" shows as nothing, as on buttons and
// group boxes.
QString labelText(const std::string &text);

} // namespace tolvan
