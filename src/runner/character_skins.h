#pragma once

#include <string>

#include "engine/scene/template_registry.h"

namespace runner {

class CharacterKit;

// Number of skins; skin i is the template CharacterTemplateName(i).
inline constexpr int CHARACTER_COUNT = 18;

// "Character0" .. "Character17".
std::string CharacterTemplateName(int skin);

// A name for people (the lineup screenshot, logs); the shop shows none.
const char* CharacterNickname(int skin);

// Registers the eighteen character templates, all built from one shared kit.
void RegisterCharacterTemplates(engine::TemplateRegistry& registry);

}  // namespace runner
