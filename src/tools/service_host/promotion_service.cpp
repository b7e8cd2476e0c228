/*
 * Answers the game's promotion request with a campaign description and serves the pictures that
 * description names. The three name builders are shared by PromotionAnswer, which announces the
 * files, and EnsureCampaignArt, which writes them, so both sides agree on a name for a given
 * version. The routes read the campaign from the host on each request and pass through
 * ServiceHost::Answer, which does the recording and the faults. Pictures must have been made in
 * the host's "images" folder before a client fetches them.
 */
#include "tools/service_host/promotion_service.h"

#include <httplib.h>

#include <fstream>
#include <sstream>

#include "tools/service_host/service_host.h"

#include "tools/service_host/campaign_art.h"

namespace tools {

// The version is part of the file name: version 3 gives "xpm_icon_v3.png", so files of different
// versions lie side by side.
std::string CampaignIconName(int version) {
    return "xpm_icon_v" + std::to_string(version) + ".png";
}
std::string CampaignBannerName(int version) {
    return "xpm_banner_v" + std::to_string(version) + ".png";
}
std::string CampaignPopupName(int version) {
    return "xpm_popup_v" + std::to_string(version) + ".png";
}

nlohmann::ordered_json PromotionAnswer(const Campaign& campaign, const std::string& hostAddress) {
    nlohmann::ordered_json answer;
    answer["show_on"] = campaign.on ? 1 : 0;
    answer["data_version"] = {{"table_version", campaign.version}};
    answer["xpm_url"] = "https://play.google.com/store/apps/details?id=com.velloway.stackdrop";
    nlohmann::ordered_json images;
    images["app_id"] = 2;
    // The trailing slash lets a client append icon_name, front_popup_name or banner_name directly;
    // the path must match ServiceHost::PROMOTION_IMAGES_PATH, or the pictures fall to the 404
    // route.
    images["url"] = hostAddress + "/zel_xpm/images/";
    images["icon_name"] = CampaignIconName(campaign.version);
    images["front_popup_name"] = CampaignPopupName(campaign.version);
    images["banner_name"] = CampaignBannerName(campaign.version);
    answer["xpm_image_info"] = std::move(images);
    return answer;
}

engine::Result<void> EnsureCampaignArt(const std::filesystem::path& imagesFolder, int version) {
    std::error_code error;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(imagesFolder, error);
    if (error) return engine::Error{"cannot make " + imagesFolder.string() + ": " + error.message()};
    const struct {
        std::string name;
        CampaignArtKind kind;
    } pictures[] = {{CampaignIconName(version), CampaignArtKind::Icon},
                    {CampaignBannerName(version), CampaignArtKind::Banner},
                    {CampaignPopupName(version), CampaignArtKind::Popup}};
    for (const auto& picture : pictures) {
        const std::filesystem::path file = imagesFolder / picture.name;
        // A file already present is kept as it is, so changed art shows up only under a new
        // version or after the old file is deleted.
        if (std::filesystem::exists(file)) continue;
        // The first failure ends the loop; pictures saved before it stay and are skipped by the
        // next call.
        if (auto saved = SaveCampaignArt(picture.kind, version, file); !saved) return saved;
    }
    return {};
}

}  // namespace tools

namespace tools {

void AddPromotionRoutes(ServiceHost& host, httplib::Server& server) {
    server.Post(ServiceHost::PROMOTION_PATH,
                [&host](const httplib::Request& request, httplib::Response& response) {
                    host.Answer(request, response, [&](httplib::Response& out) {
                        out.set_content(PromotionAnswer(host.CurrentCampaign(), host.Address()).dump(),
                                        "application/json");
                    });
                });
    server.Get(std::string(ServiceHost::PROMOTION_IMAGES_PATH) + R"(([A-Za-z0-9_.\-]+\.png))",
               [&host](const httplib::Request& request, httplib::Response& response) {
                   host.Answer(request, response, [&](httplib::Response& out) {
                       // The pattern admits no "/" and no "..", so the name stays in the folder.
                       const std::filesystem::path file =
                           host.DataDir() / "images" / std::string(request.matches[1]);
                       // The file is opened anew for each request, so pictures made by SetCampaign
                       // while the host runs are served without a restart.
                       std::ifstream in(file, std::ios::binary);
                       if (!in) {
                           out.status = 404;
                           out.set_content("no such picture", "text/plain");
                           return;
                       }
                       std::ostringstream bytes;
                       bytes << in.rdbuf();
                       out.set_content(bytes.str(), "image/png");
                   });
               });
}

}  // namespace tools
