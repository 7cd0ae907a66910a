#include "platform/headless/headless_platform.h"

namespace sr {

PlatformEvent HeadlessPlatform::Poll() {
    PlatformEvent e;
    if (next_ >= script_.size() || script_[next_].due > now_) return e;
    const ScriptToken& t = script_[next_++];
    if (t.kind == ScriptToken::Kind::Shot) {
        e.kind = PlatformEvent::Kind::Shot;
        e.path = t.path;
    } else {
        e.kind = PlatformEvent::Kind::Key;
        e.key = t.key;
    }
    return e;
}

}  // namespace sr
