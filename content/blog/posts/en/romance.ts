export const romance = `
# Writing Romance Elements: Complete Guide to Relationship Development

Romance is the best-selling genre in fiction, and a love story is one of the oldest reasons people read. But romance is not only a genre. A relationship thread can lift a thriller, deepen a fantasy epic or give a literary novel its ache. Wherever it appears, the same challenge applies: make the reader believe in two people, want them together, and fear that they will not get there.

This guide covers the building blocks of a convincing relationship on the page: chemistry, tension, obstacles, the shape of the arc and the ending, and how to keep track of it all across a long book.

## Start with two whole people

A relationship is only as interesting as the people in it. Before you think about how they meet, make sure each of them would be worth reading about alone.

- **Separate goals:** each character wants something that has nothing to do with the other, at least at first.
- **Separate wounds:** each carries a history that makes love difficult in a specific way.
- **Separate lives:** friends, work and family that continue whether or not the relationship does.

A love interest who exists only to be loved is a prop. The reader can tell, and the romance deflates.

## Chemistry

Chemistry is the reader's sense that these two people, specifically, spark. It is hard to define and easy to spot when it is missing. It tends to come from:

### Contrast and complement

Opposites are a cliché because they work: the cautious one and the reckless one, the planner and the improviser. But the best pairings are not only opposite; each has something the other lacks and, secretly, wants.

### Attention

People in love notice each other. Show what one character sees in the other that nobody else does: the way she straightens books in other people's houses, the joke he makes only when he is frightened. Specific attention is the most romantic thing on the page.

### Banter and conflict

Sharp exchanges show that two people are equals and that they enjoy the contest. Conflict is not the opposite of attraction; often it is the form attraction takes before the characters admit it.

## Tension

Tension is the distance between what the characters want and what they allow themselves. It keeps readers turning pages long after they know how the book will end.

### Internal obstacles

The strongest obstacles are inside the characters: fear of being left, a belief that they do not deserve love, loyalty to someone else, pride. Internal obstacles make the relationship a story about change.

### External obstacles

Families, rivalries, distance, duty, class, war. External obstacles raise the stakes and create plot, but on their own they are less satisfying: if the only thing keeping the lovers apart is a misunderstanding one honest conversation could fix, readers lose patience.

> The best romantic obstacles are external problems that press on internal wounds.

### Slow burn and pacing

A slow burn stretches the tension over most of the book. It works when each step closer costs something and each step back has a real reason. A useful pattern: every time the characters grow closer, something pushes them apart, and the push is a little harder each time.

A fast burn can work too, especially as a subplot, but then the tension has to move elsewhere: not *will they get together?* but *can they stay together?* Couples who commit early still need obstacles; they simply face them side by side.

## The shape of a romance arc

Romance writers have mapped the beats of the genre in detail. A common shape looks like this:

1. **The meeting.**
   - First impressions, often wrong. Show why they notice each other.
2. **Forced proximity or a reason to stay.**
   - A shared job, a journey, a fake engagement: something keeps them together.
3. **Deepening.**
   - Vulnerable moments, shared secrets, the first admission to themselves.
4. **The midpoint shift.**
   - A kiss, a confession or a night that changes the rules.
5. **Retreat.**
   - The internal wound reasserts itself; one of them pulls away.
6. **The break.**
   - The relationship seems to end, usually because of the obstacle the book has been building.
7. **The grand gesture or the hard choice.**
   - Someone changes, in a way that costs something.
8. **The ending.**
   - A happily-ever-after, a happy-for-now, or, outside the genre, whatever ending the story has earned.

If romance is your genre, readers expect a hopeful ending; breaking that promise breaks trust with your audience. If romance is a subplot, you have more freedom, but the ending still has to feel like the truth of these two people.

## Point of view: one head or two?

Many contemporary romances alternate between the two leads, chapter by chapter. Dual point of view lets the reader see both sides of every misunderstanding, which builds a delicious kind of tension: we know they both care, and they do not.

A single point of view keeps the love interest mysterious. The reader shares the narrator's uncertainty, which suits slow burns, gothic romance and stories where the other person's motives matter to the plot.

- **Dual point of view:** give each voice its own rhythm and its own stakes, or the chapters blur.
- **Single point of view:** let the love interest reveal themselves through action and small slips, since we never hear their thoughts.

## Small rituals, big changes

Relationships change through repetition as much as through grand moments. Give your couple a ritual, a shared joke, a habit, a place, and let it evolve. The coffee she makes him grudgingly in chapter three, the coffee she makes him without asking in chapter twelve, and the morning in chapter twenty when there is no coffee because she has gone: the same small act, telling the whole story.

## Popular tropes, used well

Tropes are shapes readers love and seek out: enemies to lovers, friends to lovers, second chance, forced proximity, fake relationship, forbidden love. They are not clichés by themselves. A trope becomes a cliché only when it replaces character instead of revealing it.

- **Enemies to lovers:** the hostility needs a real cause, and the change needs real time.
- **Second chance:** show why it failed the first time and what is different now.
- **Fake relationship:** the rules of the pretence are the engine; break them one by one.

## Writing intimacy

Whether your book closes the door or keeps it open, intimate scenes work when they are about the characters, not only the choreography.

- **Emotion first:** what does this moment mean to each of them?
- **Consent and care:** attraction is more compelling when both people clearly choose each other.
- **Consistency of heat:** set the level early and keep it. A sudden change of explicitness jolts the reader.
- **Aftermath:** the scene after is often more important than the scene itself.

## Relationships beyond the couple

Love stories live inside networks. Friends who disapprove, parents with expectations, an ex who is still around: these relationships create pressure and show the lovers from new angles. Map them as carefully as the central pair.

In Tovik, a relationship tree can hold the whole network: each character is a node, and each connection has a kind, such as romance, family, ally or rival, and a label that says what the bond really is. Story arcs have a romance archetype, with beats you can link to the chapters where they happen, so you can see at a glance whether the relationship has gone quiet for too long.

## Romance as a subplot

In a thriller, a fantasy or a family saga, the relationship has to share the stage. It works best when it presses on the main plot rather than pausing it.

- **Tie the obstacles together:** the case that puts the detective in danger is also the thing that keeps her from the person she is falling for.
- **Let the relationship change choices:** a character who would once have taken the risk now hesitates, because someone is waiting at home.
- **Give it its own arc:** even in fifteen scenes, a romantic subplot needs a meeting, a deepening, a crisis and a resolution.
- **Know its ending early:** a love story that fizzles out because the main plot ran out of room feels like an oversight, not a choice.

## Exercises for writing chemistry

1. **Write the first meeting three ways.**
   - Once as a clash, once as kindness and once as embarrassment. Keep the one that reveals both characters.
2. **Write a scene where they cannot touch.**
   - A crowded room, a phone call, a formal dinner. Put all the tension into what they notice and what they almost say.
3. **Write the break-up before you need it.**
   - Knowing exactly what will drive them apart helps you plant it in every earlier scene.

## Common problems and fixes

- **Instant love without cause:** slow down. Give the reader scenes in which attraction is earned.
- **One-sided development:** make sure both characters change, not only the one whose point of view we follow.
- **Obstacles that vanish:** resolve each obstacle through a choice, not convenience.
- **Repetitive conflict:** if they argue about the same thing in every chapter, raise the stakes or change the ground.

A love story succeeds when the reader closes the book believing that these two people, with everything they carry, chose each other, and that it was worth it.

---

*Ready to write the relationship at the heart of your story? [Map your characters in Tovik](/login) and let their story unfold chapter by chapter.*
`;
