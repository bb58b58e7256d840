#include "Background.h"

#include <QMetaObject>
#include <QObject>

#include <exception>
#include <utility>

namespace chancen {

Background::Background(QObject* context)
    : mailbox_(std::make_shared<Mailbox>())
{
    mailbox_->context = context;
}

Background::~Background()
{
    {
        const std::lock_guard lock(mailbox_->mutex);
        mailbox_->context = nullptr;
    }
    // Every computation stops at its next report of work once cancelled, and a spin
    // file's play at its next check: the threads end within moments and are joined, so
    // that none is still running when the program exits (where Windows would end it
    // wherever it stands, a held lock included).
    for (Running& running : running_) {
        running.task->Cancel();
    }
    for (Running& running : running_) {
        running.thread.join();
    }
}

void Background::Reap()
{
    std::erase_if(running_, [](Running& running) {
        const std::lock_guard lock(running.task->mutex_);
        if (!running.task->finished_) {
            return false;
        }
        running.thread.join();
        return true;
    });
}

std::shared_ptr<Task> Background::Start(std::function<Delivery(Task&)> work)
{
    Reap();
    auto task = std::make_shared<Task>();
    std::thread thread([task, mailbox = mailbox_, work = std::move(work)] {
        Delivery delivery;
        try {
            delivery = work(*task);
        } catch (...) {
            // The work turns its own failures into a delivery; anything else is lost
            // with the task rather than ending the program.
            delivery = {};
        }
        {
            const std::lock_guard lock(task->mutex_);
            task->delivery_ = std::move(delivery);
            task->finished_ = true;
        }
        task->finishedChanged_.notify_all();
        const std::lock_guard lock(mailbox->mutex);
        if (mailbox->context != nullptr) {
            QMetaObject::invokeMethod(
                mailbox->context, [task] { Deliver(task); }, Qt::QueuedConnection);
        }
    });
    running_.push_back({task, std::move(thread)});
    return task;
}

void Background::Deliver(const std::shared_ptr<Task>& task)
{
    Delivery delivery;
    {
        const std::lock_guard lock(task->mutex_);
        if (!task->finished_ || task->delivered_ || task->Cancelled()) {
            return;
        }
        task->delivered_ = true;
        delivery = std::move(task->delivery_);
    }
    if (delivery) {
        delivery();
    }
}

bool Background::Await(const std::shared_ptr<Task>& task, std::chrono::milliseconds budget)
{
    {
        std::unique_lock lock(task->mutex_);
        if (!task->finishedChanged_.wait_for(lock, budget, [&] { return task->finished_; })) {
            return false;
        }
    }
    Deliver(task);
    return true;
}

} // namespace chancen
