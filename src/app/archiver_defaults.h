// The command templates of the ten archivers as the program ships them:
// set at start-up before the ini file is read, so that a file without
// archiver sections (or a first save) keeps working commands.
#pragma once

#include "tui/config.h"

// Fills every archiver's seven texts with its default; a text the archiver
// has no command for is empty.
void InitializeArchivers(qv::ArchiverRecord (&archivers)[qv::ArchiverCount]);
