#pragma once
// A minimal event: handlers connected to it run, in connection order, when it is raised.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace acq {

template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    std::size_t connect(Handler h) {
        handlers_.emplace_back(++lastId_, std::move(h));
        return lastId_;
    }
    void disconnect(std::size_t id) {
        std::erase_if(handlers_, [id](const auto& p) { return p.first == id; });
    }
    void raise(Args... args) const {
        // A handler may connect or disconnect others: run over a copy.
        auto copy = handlers_;
        for (auto& [id, h] : copy) h(args...);
    }
    std::size_t size() const { return handlers_.size(); }

private:
    std::vector<std::pair<std::size_t, Handler>> handlers_;
    std::size_t lastId_ = 0;
};

}  // namespace acq
