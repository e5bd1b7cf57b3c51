#pragma once

#include <gtk/gtk.h>

#include "services/dialog_service.h"

namespace sorvia::platform {

// Native open and save dialogs (GtkFileChooserNative, shown without a nested loop) and the alert's
// one-button message dialog.
class GtkFileDialogs : public FileDialogs {
 public:
  void setParent(GtkWindow* parent) { parent_ = parent; }
  void open(const DialogRequest& request, std::function<void(std::vector<std::string>)> done) override;
  void save(const DialogRequest& request, std::function<void(std::optional<std::string>)> done) override;
  void message(const std::string& text) override;

 private:
  GtkWindow* parent_ = nullptr;
};

}  // namespace sorvia::platform
