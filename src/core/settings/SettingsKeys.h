#pragma once

// The names under which the user's settings are stored (SettingsStore). Every window and
// command reads and writes them through these constants, so that a name is spelled once.
namespace SettingsKeys {

// The user.
inline constexpr char kName[] = "name";
inline constexpr char kEmail[] = "email";
inline constexpr char kSite[] = "site";
inline constexpr char kLoadArticle[] = "loadarticle";

// The feed's FTP account.
inline constexpr char kFeedServer[] = "sname";
inline constexpr char kFeedUser[] = "uname";
inline constexpr char kFeedPassword[] = "pw";

// The blog's FTP account.
inline constexpr char kBlogServer[] = "b_sname";
inline constexpr char kBlogUser[] = "b_uname";
inline constexpr char kBlogPassword[] = "b_pw";
inline constexpr char kBlogRemoteFolder[] = "b_rempath";

// The blog's publishing defaults.
inline constexpr char kBlogToFeed[] = "b_tofeed";
inline constexpr char kBlogPreview[] = "b_preview";
inline constexpr char kBlogUpload[] = "b_uploadblog";
inline constexpr char kBlogChannelTitle[] = "b_chantitle";
inline constexpr char kBlogChannelDescription[] = "b_chandes";
// The option boxes of the last publishing run from the window.
inline constexpr char kBlogLastToFeed[] = "b_last_tofeed";
inline constexpr char kBlogLastPreview[] = "b_last_preview";
inline constexpr char kBlogLastUpload[] = "b_last_uploadblog";
inline constexpr char kBlogMode[] = "blogmode";
// How the blog's pages are made ("html5" or "classic"), their language, the entries per list
// page, whole entries in the feed and the Atom feed beside it.
inline constexpr char kBlogLayout[] = "b_layout";
inline constexpr char kBlogLanguage[] = "b_language";
inline constexpr char kBlogPageSize[] = "b_pagesize";
inline constexpr char kBlogFeedFullText[] = "b_feedfull";
inline constexpr char kBlogAtomFeed[] = "b_atom";

// The Blogger account.
inline constexpr char kBloggerUser[] = "gb_username";
inline constexpr char kBloggerPassword[] = "gb_password";
inline constexpr char kBloggerServer[] = "gb_serveraddress";

// Host names whose feeds the import refuses.
inline constexpr char kUnsupportedFeedHosts[] = "unsupportedfeedhosts";

} // namespace SettingsKeys
