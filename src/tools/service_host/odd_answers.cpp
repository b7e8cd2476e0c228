/*
 * Turns option names into variants and produces the matching odd answers for the policy and
 * campaign services. A campaign variant has two halves: ApplyCampaignArtVariant puts file names
 * into the JSON, and EnsureOddCampaignArt writes the files that two of the variants name. Both
 * halves need the same variant, or the answer will name a picture that was not written.
 */
#include "tools/service_host/odd_answers.h"

#include <fstream>

namespace tools {
namespace {

// Used both in the answer and for the file on disk, so the two cannot drift apart.
constexpr const char* BROKEN_BANNER = "xpm_banner_broken.png";
constexpr const char* OVERSIZED_POPUP = "xpm_popup_oversized.png";

engine::Result<void> WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state and the write does nothing, so this one
    // check covers both.
    if (!out) return engine::Error{"cannot write " + file.string()};
    return {};
}

// A PNG signature and header chunk claiming 5000 x 5000 pixels, with no pixels behind it.
std::string OversizedPngHeader() {
    const unsigned char bytes[] = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1A, '\n', 0,    0, 0,
                                   13,   'I',  'H', 'D', 'R',  0,    0,    0x13, 0x88, 0, 0,
                                   0x13, 0x88, 8,   6,   0,    0,    0,    0,    0,    0, 0};
    // The length is passed because the data contains zero bytes, where a plain C string would end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

}  // namespace

// Names must match exactly, including case. An unknown one gives nullopt rather than Normal, so
// the caller can tell a typing mistake from a choice.
std::optional<PolicyAnswerKind> PolicyAnswerKindNamed(std::string_view name) {
    if (name == "normal") return PolicyAnswerKind::Normal;
    if (name == "empty") return PolicyAnswerKind::Empty;
    if (name == "list") return PolicyAnswerKind::NotARecord;
    return std::nullopt;
}

std::optional<CampaignArtVariant> CampaignArtVariantNamed(std::string_view name) {
    if (name == "normal") return CampaignArtVariant::Normal;
    if (name == "hostile-names") return CampaignArtVariant::HostileNames;
    if (name == "broken-banner") return CampaignArtVariant::BrokenBanner;
    if (name == "oversized-popup") return CampaignArtVariant::OversizedPopup;
    return std::nullopt;
}

std::string PolicyAnswerText(PolicyAnswerKind kind, const std::string& usualRecord) {
    switch (kind) {
        case PolicyAnswerKind::Empty:
            return {};
        case PolicyAnswerKind::NotARecord:
            return R"([{"popup_on_android": 1}])";
        case PolicyAnswerKind::Normal:
            break;
    }
    return usualRecord;
}

void ApplyCampaignArtVariant(CampaignArtVariant variant, nlohmann::ordered_json& answer) {
    // Indexing creates the entry if it is absent, even for Normal. The answer must be an object or
    // null, since the JSON library throws for other types.
    nlohmann::ordered_json& images = answer["xpm_image_info"];
    switch (variant) {
        // Changes names only; no files are written for this variant.
        case CampaignArtVariant::HostileNames:
            images["icon_name"] = "../x.png";
            images["banner_name"] = "a/b.png";
            images["front_popup_name"] = ".hidden";
            break;
        case CampaignArtVariant::BrokenBanner:
            images["banner_name"] = BROKEN_BANNER;
            break;
        case CampaignArtVariant::OversizedPopup:
            images["front_popup_name"] = OVERSIZED_POPUP;
            break;
        case CampaignArtVariant::Normal:
            break;
    }
}

// The folder must already exist, because opening a file for writing does not create it.
engine::Result<void> EnsureOddCampaignArt(CampaignArtVariant variant,
                                          const std::filesystem::path& imagesFolder) {
    if (variant == CampaignArtVariant::BrokenBanner)
        return WriteBytes(imagesFolder / BROKEN_BANNER, "<html>this is no picture</html>");
    if (variant == CampaignArtVariant::OversizedPopup)
        return WriteBytes(imagesFolder / OVERSIZED_POPUP, OversizedPngHeader());
    return {};
}

}  // namespace tools
