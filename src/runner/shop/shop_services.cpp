#include "runner/shop/shop_services.h"

namespace runner::shop {

ShopServices& Services() {
    static ShopServices services;
    return services;
}

}  // namespace runner::shop
