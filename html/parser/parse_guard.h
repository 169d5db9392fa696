#pragma once
// One parse at a time in the whole program: the state of a parse is not to be shared, and a handler that a parse
// raises (a style-sheet request that pumps messages, a frame viewer's callback) must not start another one. The
// tree builder and the frame-set reader both hold this guard while they read.
namespace html {

class TParseGuard
{
public:
    // Fails with EParseError while another guard is held.
    TParseGuard();
    ~TParseGuard();
    TParseGuard(const TParseGuard&) = delete;
    TParseGuard& operator=(const TParseGuard&) = delete;

    static bool Running();
};

} // namespace html
