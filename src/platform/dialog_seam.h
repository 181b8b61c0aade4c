// The dialogs' seam: modal message boxes, before the main window exists as well as over it.
#pragma once

#include <cstdint>
#include <string>

namespace tavrin {

enum class DialogButtons : uint8_t { Ok, YesNo, YesNoCancel };
enum class DialogIcon : uint8_t { None, Information, Warning, Stop };
// A box closed without a button (Esc, its close box, an end asked of the program) answers as its
// Cancel or OK button would; a Yes/No box, which has neither, answers Closed, which its callers
// take as No unless an unanswered question must leave things as they are.
enum class DialogAnswer : uint8_t { Ok, Yes, No, Cancel, NotShown, Closed };

class DialogSeam {
 public:
  virtual ~DialogSeam() = default;

  // Modal; usable before the main window exists. NotShown where no dialog can be shown at all.
  // The detail, when there is one, stands on its own lines below the text.
  virtual DialogAnswer messageBox(const std::string& textSjis, const std::string& captionSjis,
                                  DialogButtons buttons, DialogIcon icon,
                                  const std::string& detailSjis = {}) = 0;
};

}  // namespace tavrin
