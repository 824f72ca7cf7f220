// The maker's web address: opened by the help window and linked from the pages' banner.
#pragma once

#include <string_view>

inline constexpr std::string_view MakerWebAddress = "https://www.kalvero.cz/";
