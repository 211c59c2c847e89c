#pragma once

// The Blogger service's public addresses: its XML-RPC endpoint, stored as "gb_serveraddress"
// by the configuration window, and its home page.
namespace BloggerService {

inline constexpr char kEndpoint[] = "https://plant.blogger.com/api/RPC2";
inline constexpr char kHomePage[] = "https://www.blogger.com/";

} // namespace BloggerService
