#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/result.h"

namespace httplib {
class Server;
}

namespace tools {

class ServiceHost;

// The promotion service's campaign: one promoted app, its store link and three pictures whose
// file names carry the campaign version, so a new version is new files.
struct Campaign {
    bool on = true;
    int version = 1;
};

std::string CampaignIconName(int version);
std::string CampaignBannerName(int version);
std::string CampaignPopupName(int version);

// The answer of "/zel_xpm/get_xpm_info": show_on, data_version { table_version }, xpm_url (a
// store link that already has a query string) and xpm_image_info { app_id, url, icon_name,
// front_popup_name, banner_name }, where url is the images' base address under `hostAddress`.
nlohmann::ordered_json PromotionAnswer(const Campaign& campaign, const std::string& hostAddress);

// Makes the campaign's pictures in `imagesFolder` unless they are there already.
engine::Result<void> EnsureCampaignArt(const std::filesystem::path& imagesFolder, int version);

}  // namespace tools

namespace tools {

// "/zel_xpm/get_xpm_info" and the pictures under "/zel_xpm/images/".
void AddPromotionRoutes(ServiceHost& host, httplib::Server& server);

}  // namespace tools
