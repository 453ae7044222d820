// How a copy or move talks to the user while it runs: every question
// stops the progress repaint first, and the user may interrupt between
// blocks and between entries.
#pragma once

#include "core/westring.h"

class copy_status;

// error() with the repaint thread of status stopped.
char copy_question(copy_status* status, const Westring& message, const Westring& name, char flags);
// fs_error() with the repaint thread of status stopped.
void copy_fs_error(copy_status* status, int& err, bool& done, const Westring& source, const Westring& target);
// The Break key was pressed, or Esc waits in the input.
bool copy_interrupted();
