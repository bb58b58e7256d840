/*
 * Plays one game spin by spin until a notice, the cap or a state in which no further coup can be
 * played, and records the balance after each coup.
 */
#include "SampleGame.h"

#include "play/Backtest.h"
#include "play/Game.h"
#include "play/Random.h"

namespace chancen {

SampleGame PlaySampleGame(const sim::ExactOptions& options, std::uint64_t seed)
{
    sim::Game game(options.game);
    sim::SpinGenerator spins(seed, 0);
    sim::BalanceTrack track;
    track.Add(0, game.State().Balance);
    const std::int64_t cap = options.maxCoups ? std::int64_t{*options.maxCoups} : MaxSampleCoups;
    SampleGame sample;
    while (game.Coups() < cap && game.CanPlay()) {
        const TCoupResult result = game.Play(spins.Next());
        track.Add(game.Coups(), game.State().Balance);
        // Only a notice sets the stop and its mark on the line; a game that leaves the loop
        // otherwise keeps the default, Cap.
        if (sim::HasNotice(result)) {
            sample.stop = sim::NoticeOf(result);
            sample.line.firstNotice = sim::Notice{sample.stop, game.Coups(), game.State().Balance};
            break;
        }
    }
    sample.line.points = track.Points();
    sample.coups = game.Coups();
    sample.finalBalance = game.State().Balance;
    return sample;
}

} // namespace chancen
