// Protected settings values (passwords) as read back from a settings file someone changed.
#include "FuzzSupport.h"

#include "core/settings/SettingsStore.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QByteArray key(32, '\x5a');
    // Without the key's owner sealing it, no value can open: the MAC must hold.
    if (SettingsStore::openProtected(fuzzInput(data, size), key))
        std::abort();
    // The first bytes taken as a key of the wrong length are refused, not read past.
    const qsizetype split = size > 0 ? qsizetype(data[0] % 40) : 0;
    if (qsizetype(size) > split + 1) {
        const QByteArray otherKey = fuzzInput(data + 1, size_t(split));
        SettingsStore::openProtected(fuzzInput(data + 1 + split, size - 1 - size_t(split)), otherKey);
    }
    return 0;
}
