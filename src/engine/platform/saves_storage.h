#pragma once

namespace engine {

// The journal mode of the saves' databases: write-ahead on the desktop; on a platform whose files
// are copied whole to their real storage, one that leaves no second file to keep in step.
const char* SavesJournalMode();

// Called after every committed save: a platform whose files live in memory writes them back to
// storage that survives the page.
void SavesWritten();

}  // namespace engine
