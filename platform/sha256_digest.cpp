// SHA-256 by BCrypt on Windows and by OpenSSL's libcrypto elsewhere: several times Qt's own hashing on a log file.
#include "platform/sha256_digest.h"

#ifdef Q_OS_WIN
#include <windows.h>
#include <bcrypt.h>
#else
#include <openssl/evp.h>
#endif

namespace platform {

#ifdef Q_OS_WIN

// Holds the provider and the hash handles; the destructor frees whichever were created, the hash
// before its provider.
struct Sha256Digest::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool failed = false;
    ~State()
    {
        if (hash)
            BCryptDestroyHash(hash);
        if (algorithm)
            BCryptCloseAlgorithmProvider(algorithm, 0);
    }
};

Sha256Digest::Sha256Digest()
    : m_state(std::make_unique<State>())
{
    // The hash is created only when the provider opened; either failure marks the state as failed,
    // and add() and result() then fail too.
    m_state->failed = !BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&m_state->algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))
                   || !BCRYPT_SUCCESS(BCryptCreateHash(m_state->algorithm, &m_state->hash, nullptr, 0, nullptr, 0, 0));
}

bool Sha256Digest::add(QByteArrayView bytes)
{
    // BCrypt takes a ULONG length: large inputs go in pieces.
    constexpr qsizetype piece = qsizetype(1) << 30;
    // 1 GiB pieces fit the ULONG length, so e.g. 3 GiB goes in three calls; the loop stops at the
    // first failure, and an empty view makes no call.
    for (qsizetype done = 0; !m_state->failed && done < bytes.size(); done += piece) {
        const QByteArrayView part = bytes.sliced(done, std::min(piece, bytes.size() - done));
        m_state->failed = !BCRYPT_SUCCESS(BCryptHashData(m_state->hash, reinterpret_cast<PUCHAR>(const_cast<char *>(part.data())),
                                                         ULONG(part.size()), 0));
    }
    return !m_state->failed;
}

QByteArray Sha256Digest::result()
{
    // SHA-256 digests are 32 bytes, the size passed to BCryptFinishHash.
    QByteArray digest(32, Qt::Uninitialized);
    if (m_state->failed
        || !BCRYPT_SUCCESS(BCryptFinishHash(m_state->hash, reinterpret_cast<PUCHAR>(digest.data()), ULONG(digest.size()), 0)))
        return {};
    return digest;
}

#else

struct Sha256Digest::State {
    // A null context is caught by the constructor before initialisation.
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    bool failed = false;
    ~State() { EVP_MD_CTX_free(context); }
};

Sha256Digest::Sha256Digest()
    : m_state(std::make_unique<State>())
{
    m_state->failed = !m_state->context || EVP_DigestInit_ex(m_state->context, EVP_sha256(), nullptr) != 1;
}

bool Sha256Digest::add(QByteArrayView bytes)
{
    // Empty input skips the update and leaves the state as it was.
    if (!m_state->failed && !bytes.isEmpty())
        m_state->failed = EVP_DigestUpdate(m_state->context, bytes.data(), size_t(bytes.size())) != 1;
    return !m_state->failed;
}

QByteArray Sha256Digest::result()
{
    QByteArray digest(32, Qt::Uninitialized);
    unsigned int size = 0;
    // The digest is returned only when OpenSSL reports writing all 32 bytes.
    if (m_state->failed || EVP_DigestFinal_ex(m_state->context, reinterpret_cast<unsigned char *>(digest.data()), &size) != 1
        || size != unsigned(digest.size()))
        return {};
    return digest;
}

#endif

// Defined here, where State is complete, because unique_ptr's deleter needs its full type.
Sha256Digest::~Sha256Digest() = default;

} // namespace platform
