#include "world/parallel_rows.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define TUMBLE_ONE_THREAD 1
#endif

#ifndef TUMBLE_ONE_THREAD
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace {

#ifndef TUMBLE_ONE_THREAD

// The helper thread and what it is asked to do: the odd rows of `work`.
class OddRows {
public:
    OddRows() : thread_([this] { Serve(); }) {}
    ~OddRows() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    OddRows(const OddRows&) = delete;
    OddRows& operator=(const OddRows&) = delete;

    void Start(int32_t rows, const std::function<void(int32_t)>& work) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            work_ = &work;
            rows_ = rows;
            busy_ = true;
            ++generation_;
        }
        wake_.notify_one();
    }

    void Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return !busy_; });
    }

private:
    void Serve() {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) {
                return;
            }
            seen = generation_;
            const std::function<void(int32_t)>& work = *work_;
            const int32_t rows = rows_;
            lock.unlock();
            for (int32_t row = 1; row < rows; row += 2) {
                work(row);
            }
            lock.lock();
            busy_ = false;
            done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int32_t)>* work_ = nullptr;
    int32_t rows_ = 0;
    uint64_t generation_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once the rest is ready
};

#endif

}  // namespace

void ForEachRow(int32_t rows, const std::function<void(int32_t)>& work) {
#ifndef TUMBLE_ONE_THREAD
    static const bool twoCores = std::thread::hardware_concurrency() >= 2;
    if (twoCores && rows > 1) {
        static OddRows helper;
        helper.Start(rows, work);
        for (int32_t row = 0; row < rows; row += 2) {
            work(row);
        }
        helper.Wait();
        return;
    }
#endif
    for (int32_t row = 0; row < rows; ++row) {
        work(row);
    }
}
