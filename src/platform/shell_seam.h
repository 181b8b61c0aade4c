// The desktop shell's seam: the single running instance, web pages, the clipboard.
#pragma once

#include <string>

namespace tavrin {

class ShellSeam {
 public:
  virtual ~ShellSeam() = default;

  // True when another instance runs; it has been asked to restore and raise its window.
  virtual bool activateOtherInstance() = 0;
  virtual void openUrl(const std::string& url) = 0;
  // Puts UTF-8 text on the desktop's clipboard, where other programs paste it from.
  virtual void setClipboardText(const std::string& utf8) = 0;
};

}  // namespace tavrin
