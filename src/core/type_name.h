#pragma once

#include <string>
#include <typeinfo>

namespace core {

// The class name without namespaces ("Corner", not "track::Corner"), as traces and holder objects
// show it.
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace core
