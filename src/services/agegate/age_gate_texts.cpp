/*
 * Reads the policy service's answer and picks the wording of the age question. Parse turns the
 * JSON into a status record, and AgeGateTextsFor combines that record with the device's language
 * into prompt, description and accept caption. The service can replace only the description, and
 * only in Korean and in the English fallback.
 */
#include "services/agegate/age_gate_texts.h"

#include <nlohmann/json.hpp>

#include "engine/base/json_text.h"
#include "services/answer_fields.h"

namespace services {

namespace {

using Json = nlohmann::json;

using services::IntField;
using services::TextField;

}  // namespace

std::optional<POPUP_SHOWN_STATUS> POPUP_SHOWN_STATUS::Parse(std::string_view json) {
    const auto parsed = engine::ParseJsonAnswer<Json>(json, "policy answer");
    // Valid JSON that is not an object, such as a list or a bare number, counts as no answer, just
    // like text that fails to parse.
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const Json& record = *parsed;
    POPUP_SHOWN_STATUS status;
    status.popup_on_android = IntField(record, "popup_on_android");
    status.popup_on_ios = IntField(record, "popup_on_ios");
    status.string_en = TextField(record, "string_en");
    status.string_kr = TextField(record, "string_kr");
    return status;
}

// Each result is in the order prompt, description, caption. A German device gets the built-in
// texts even when the answer carries string_en.
AgeGateTexts AgeGateTextsFor(engine::SystemLanguage language, const POPUP_SHOWN_STATUS& answer) {
    using engine::SystemLanguage;
    switch (language) {
        case SystemLanguage::French:
            return {"S'il vous plaît entrer votre âge.",
                    "En choisissant Accepter, j'accepte les conditions d'utilisation et la politique de "
                    "confidentialité.",
                    "ACCEPTEZ"};
        case SystemLanguage::German:
            return {"Bitte geben sie ihr alter ein.",
                    "Durch Auswahl von Akzeptieren stimme ich den Nutzungsbedingungen und den "
                    "Datenschutzbestimmungen zu.",
                    "AKZEPTIEREN"};
        case SystemLanguage::Italian:
            return {"Per favore inserisci la tua età",
                    "Scegliendo Accetta, accetto i Termini di utilizzo e l'Informativa sulla privacy.",
                    "ACCETTARE"};
        case SystemLanguage::Japanese:
            return {"年齢を入力してください。", "[同意する]を選択することにより、利用規約に同意します。",
                    "同意する"};
        case SystemLanguage::Korean:
            // An empty string_kr means the service gave no wording, so the built-in description is
            // used.
            return {"당신의 나이를 입력해주세요.",
                    !answer.string_kr.empty()
                        ? answer.string_kr
                        : "최상의 플레이를 위해서 정확한 나이를 입력해주세요. 아래의 약관을 읽고 동의하면 "
                          "기존과 동일하게 무료로 게임을 즐길 수 있습니다",
                    "확인"};
        case SystemLanguage::Spanish:
            return {"Por favor, introduzca su edad.",
                    "Al elegir Aceptar, acepto los Términos de uso y la Política de privacidad.", "ACEPTAR"};
        // Serves English and every language without a case above. With string_en set to "Hello",
        // the description becomes "Hello" while the prompt and ACCEPT stay fixed.
        default:
            return {"Please enter your age.",
                    !answer.string_en.empty() ? answer.string_en
                                              : "By choosing Accept, I agree with the Terms of Use and "
                                                "Privacy Policy.",
                    "ACCEPT"};
    }
}

}  // namespace services
