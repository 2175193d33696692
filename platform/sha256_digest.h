// The SHA-256 of bytes through the system's own hashing, which uses the processor's SHA instructions where it has them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>

namespace platform {

// Bytes added in pieces, then the digest. On Windows the system's
// cryptography (BCrypt); elsewhere OpenSSL's libcrypto.
class Sha256Digest {
public:
    Sha256Digest();
    ~Sha256Digest();
    Sha256Digest(const Sha256Digest &) = delete;
    Sha256Digest &operator=(const Sha256Digest &) = delete;

    // False when the system could not hash (the digest is then of no use).
    bool add(QByteArrayView bytes);
    // The 32 bytes of the digest of all that was added; empty when hashing failed.
    QByteArray result();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace platform
