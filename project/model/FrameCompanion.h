#pragma once
// A window of another area that lives beside the program's main frame rather
// than in its window area (the controller status window): the program owns
// it from its registration on, and tells it when the frame exists, when a
// project opens and closes, and when the frame moves or changes its size.

class QWidget;

namespace project::model {

class FrameCompanion {
 public:
  virtual ~FrameCompanion() = default;
  // The main frame exists; once, before any project opens.
  virtual void FrameCreated(QWidget* frame) = 0;
  // A project has opened in `frame`; its windows come up.
  virtual void ProjectOpened(QWidget* frame) = 0;
  // The project closes (after the link was disconnected) or the program ends;
  // its windows go, before the frame does.
  virtual void ProjectClosed() = 0;
  // The frame's new position on the screen and its new width.
  virtual void FrameMoved(int x, int y) = 0;
  virtual void FrameResized(int width) = 0;
};

}  // namespace project::model
