#pragma once

// libcurl's global set-up, done once for the whole program by whichever client (FTP or HTTP,
// on any thread) comes first, and never undone. False when libcurl could not start.
bool curlGlobalReady();
