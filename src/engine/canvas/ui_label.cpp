/*
 * Gathers a label's fields into the text style used for both measuring and drawing, with the font
 * size before any shrinking.
 */
#include "engine/canvas/ui_label.h"

namespace engine {

TextStyle UiLabel::Style() const {
    TextStyle style;
    style.weight = bold ? FontWeight::Bold : FontWeight::Regular;
    style.font = font;
    style.size = fontSize;
    style.color = color;
    style.align = alignment;
    style.verticalAlign = verticalAlignment;
    // Shrinking measures the text wrapped to the box width, so it implies wrapping.
    style.wrap = wrap || shrinkToFit;
    style.lineSpacing = lineSpacing;
    style.outline = outline;
    style.outlineColor = outlineColor;
    style.shadowOffset = shadowOffset;
    style.shadowColor = shadowColor;
    return style;
}

}  // namespace engine
