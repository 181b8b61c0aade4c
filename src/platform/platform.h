// The narrow platform layer: everything the system needs from the machine, in its own terms, as
// one seam per concern. A backend implements them all; a user needs only the seam it calls.
#pragma once

#include "platform/audio_seam.h"
#include "platform/dialog_seam.h"
#include "platform/movie_seam.h"
#include "platform/shell_seam.h"
#include "platform/text_seam.h"
#include "platform/window_seam.h"

namespace tavrin {

class Platform : public WindowSeam,
                 public DialogSeam,
                 public AudioSeam,
                 public MovieSeam,
                 public TextSeam,
                 public ShellSeam {
 public:
  Platform() = default;
  ~Platform() override = default;
};

}  // namespace tavrin
