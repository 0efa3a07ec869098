// importer: hands an image package over to the running main programs. It copies the
// package into the "import" folder beside its own executable under a short name, then asks
// every running main program of this user to import it and waits until each has done so.
// It reports nothing and always ends with exit code 0.

#include "package_copy.h"
#include "package_name.h"
#include "update_sender.h"

#include <csignal>
#include <string>

#include <unistd.h>

namespace {

constexpr long long ImportRequest = 999;
// Longest wait for one main program's import to finish.
constexpr int WaitSecondsPerReceiver = 60;

} // namespace

int main(int argc, char **argv)
{
    // A receiver that goes away mid-send must not end this program by a signal.
    std::signal(SIGPIPE, SIG_IGN);

    const std::string joined = tolvan::joinArguments(argc, argv);
    if (!joined.empty()) {
        const std::string folder = tolvan::ownFolder();
        if (!folder.empty())
            tolvan::copyPackage(joined, folder + "import/", tolvan::packageCopyName(joined));
    }
    tolvan::sendUpdateToAll(static_cast<long long>(getpid()), ImportRequest, WaitSecondsPerReceiver);
    return 0;
}
