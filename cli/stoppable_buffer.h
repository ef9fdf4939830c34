#pragma once
// A buffer in memory that refuses further bytes once a signal asked kes2 to stop, so that
// an encoder writing into it (a large PNG takes half a minute) gives up at its next write
// instead of finishing its work first.

#include <QBuffer>

#include "cli/interrupt.h"

class StoppableBuffer : public QBuffer {
 public:
  using QBuffer::QBuffer;

 protected:
  qint64 writeData(const char* data, qint64 size) override {
    if (InterruptSignal() != 0) return -1;
    return QBuffer::writeData(data, size);
  }
};
