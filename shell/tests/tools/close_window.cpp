// Test helper: asks every top-level window with the given name to close, as a window manager's close button
// does (WM_DELETE_WINDOW), or with "--id <window>" that one window only (a program's question shares its
// window's name). Exit code 1 when no such window exists.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

bool viewable(Display* d, Window w) {
  XWindowAttributes attrs;
  return XGetWindowAttributes(d, w, &attrs) && attrs.map_state == IsViewable;
}

void askToClose(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
}

}  // namespace

int main(int argc, char** argv) {
  const bool byId = argc == 3 && std::strcmp(argv[1], "--id") == 0;
  if (argc != 2 && !byId) {
    std::fprintf(stderr, "usage: sorvia_close_window <window name> | --id <window>\n");
    return 2;
  }
  std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
  if (!display) return 2;
  Display* d = display.get();
  int sent = 0;
  if (byId) {
    const Window w = std::strtoul(argv[2], nullptr, 0);
    if (viewable(d, w)) {
      askToClose(d, w);
      ++sent;
    }
  } else {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
      char* name = nullptr;
      if (XFetchName(d, children[i], &name) && name) {
        const bool match = std::strcmp(name, argv[1]) == 0 && viewable(d, children[i]);
        XFree(name);
        if (!match) continue;
        askToClose(d, children[i]);
        ++sent;
      }
    }
    if (children) XFree(children);
  }
  XFlush(d);
  return sent > 0 ? 0 : 1;
}
