#pragma once

#include "PictureDecoder.h"

#include <QObject>
#include <memory>

namespace tovan::photos {

// Decodes pictures on a worker thread so a large photo never stops the window. Only the newest
// request is answered: a request made before it is skipped or its result dropped.
class PictureLoader : public QObject {
    Q_OBJECT

public:
    explicit PictureLoader(QObject* parent = nullptr);
    ~PictureLoader() override;

    void request(const QByteArray& bytes, const QSize& fitInto);
    // Nothing asked so far is answered.
    void cancel();
    bool busy() const { return m_busy; }

signals:
    void decoded(const tovan::photos::DecodedPicture& picture);

private:
    struct Shared;
    void deliver(int ticket, const DecodedPicture& picture);

    std::shared_ptr<Shared> m_shared;
    int m_ticket = 0;
    bool m_busy = false;
};

} // namespace tovan::photos
