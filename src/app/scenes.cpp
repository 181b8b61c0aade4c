// The scene functions and the return-to-title question.
#include "app/application.h"
#include "app/task.h"
#include "resources/texts.h"

namespace tavrin {

// Supplies scene functions that leave the application as it is, and the title question that can
// choose one of them as the next scene.
void bootScene(Application* application) { (void)application; }

void titleScene(Application* application) { (void)application; }

void titleWaitScene(Application* application) { (void)application; }

void newGameScene(Application* application) { (void)application; }

void idleScene(Application*) {}

void Application::returnToTitle() {
  DialogAnswer a = messageBox(text::kAskReturnToTitle, DialogButtons::YesNoCancel, DialogIcon::None);
  if (a == DialogAnswer::Cancel) return;
  // Has to come after the Cancel test: No goes to the title without saving.
  if (a != DialogAnswer::No) saveSystemData();
  switchScene(titleScene);
}

}  // namespace tavrin
