/* The benchmarks' finger: presses Ctrl+Shift+A through XTest each time a line arrives on
 * standard input. A one-shot `xdotool key ctrl+shift+a` needs 40-55 ms of its own here (its
 * start and its look-ups in the keyboard map) before the key reaches the server; this program
 * looks up the keys once and presses them within a fraction of a millisecond of the line, so a
 * time that starts at the line measures the program under test, not the finger.
 *
 *   press-hot-key < lines        (DISPLAY names the server)
 */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdio.h>

int main(void)
{
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "press-hot-key: cannot open the display\n");
        return 2;
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        fprintf(stderr, "press-hot-key: the server has no XTest\n");
        return 2;
    }
    const KeyCode keys[] = {XKeysymToKeycode(display, XK_Control_L), XKeysymToKeycode(display, XK_Shift_L),
                            XKeysymToKeycode(display, XK_a)};
    const int count = sizeof keys / sizeof keys[0];
    for (int i = 0; i < count; ++i) {
        if (keys[i] == 0) {
            fprintf(stderr, "press-hot-key: a key is missing from the keyboard map\n");
            return 2;
        }
    }
    char line[64];
    while (fgets(line, sizeof line, stdin)) {
        for (int i = 0; i < count; ++i)
            XTestFakeKeyEvent(display, keys[i], True, CurrentTime);
        for (int i = count - 1; i >= 0; --i)
            XTestFakeKeyEvent(display, keys[i], False, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return 0;
}
