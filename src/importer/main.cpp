// importer: hands an image package over to the running main program. It copies the
// package into the "import" folder beside its own executable under a short name, then asks
// the running main program of that folder to import it and waits until it has done so.
// It reports nothing and always ends with exit code 0.

#include "package_copy.h"
#include "package_name.h"
#include "protocol/update_message_client.h"

#include <csignal>
#include <cstdint>
#include <string>

#include <unistd.h>

namespace {

// Longest wait for one main program's import to finish.
constexpr int WaitMsPerReceiver = 60000;

} // namespace

int main(int argc, char **argv)
{
    // A receiver that goes away mid-send must not end this program by a signal.
    std::signal(SIGPIPE, SIG_IGN);

    const std::string joined = tolvan::joinArguments(argc, argv);
    const std::string folder = tolvan::ownFolder();
    if (!joined.empty() && !folder.empty())
        tolvan::copyPackage(joined, folder + "import/", tolvan::packageCopyName(joined));
    // Only the main program of this program folder imports from its "import" folder.
    tolvan::sendUpdateMessageToAll(folder, {static_cast<std::int64_t>(getpid()), tolvan::UpdateMessageImportRequest},
                                   WaitMsPerReceiver);
    return 0;
}
