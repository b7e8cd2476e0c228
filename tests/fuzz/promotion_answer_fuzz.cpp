// The promotion service's answer, and the picture names it carries as the cache takes them.
#include "fuzz_input.h"
#include "services/promotion/promotion_cache.h"
#include "services/promotion/zel_cp_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto answer = services::ZelCPData::Parse(fuzz::Text(data, size));
    if (!answer) return 0;
    for (const std::string* name :
         {&answer->xpm_image_info.icon_name, &answer->xpm_image_info.front_popup_name,
          &answer->xpm_image_info.banner_name}) {
        (void)services::PromotionCache::IsPlainFileName(*name);
    }
    return 0;
}
