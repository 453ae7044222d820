// F7: creating a directory in the panel's directory.
#pragma once

// Asks for the name, creates the directory, refreshes both panels and puts
// the cursor of panel side on the new name.
void make_dir(int side);
