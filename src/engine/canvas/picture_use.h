#pragma once

namespace engine {

// Whether anybody looks at the pixels of the pictures the game makes in code (icons, praise words).
// A headless run that takes no screenshot and reports no statistics shows nothing: its pictures
// still get their sizes and places, which layouts read, but no pixels; and what only lights or
// colours pixels (the light that follows the runner) may be left where it is.
enum class PictureUse { Shown, SizesOnly };

// Process-wide, set by the app before any picture is made; Shown unless set.
PictureUse CurrentPictureUse();
void SetPictureUse(PictureUse use);

}  // namespace engine
