// Test probe: what the X server shows of a window, as a binary PPM picture on standard output, so a test
// sees the pixels a user would see (a web view's own snapshot would be drawn afresh and hide a window that
// no longer repaints).
// usage: sorvia_window_pixels <window id> [x y width height]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
struct ImageDestroyer {
  void operator()(XImage* image) const { XDestroyImage(image); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: %s <window id> [x y width height]\n", argv[0]);
    return 2;
  }
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(display.get(), window, &attrs)) {
    std::fprintf(stderr, "no such window\n");
    return 1;
  }
  int x = 0, y = 0, width = attrs.width, height = attrs.height;
  if (argc == 6) {
    x = std::atoi(argv[2]);
    y = std::atoi(argv[3]);
    width = std::atoi(argv[4]);
    height = std::atoi(argv[5]);
  }
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > attrs.width || y + height > attrs.height) {
    std::fprintf(stderr, "the region lies outside the window\n");
    return 2;
  }
  std::unique_ptr<XImage, ImageDestroyer> image(XGetImage(display.get(), window, x, y,
                                                          static_cast<unsigned>(width),
                                                          static_cast<unsigned>(height), AllPlanes, ZPixmap));
  if (!image) {
    std::fprintf(stderr, "the window cannot be read\n");
    return 1;
  }
  std::vector<unsigned char> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const unsigned long p = XGetPixel(image.get(), col, row);
      rgb.push_back(static_cast<unsigned char>((p >> 16) & 0xff));
      rgb.push_back(static_cast<unsigned char>((p >> 8) & 0xff));
      rgb.push_back(static_cast<unsigned char>(p & 0xff));
    }
  }
  std::printf("P6\n%d %d\n255\n", width, height);
  std::fwrite(rgb.data(), 1, rgb.size(), stdout);
  return 0;
}
