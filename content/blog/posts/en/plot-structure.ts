export const plotStructure = `
# Master Plot Structure: Complete Guide for Novelists

Plot structure has a reputation problem. To some writers it sounds like a formula that produces identical books; to others it is a lifeline that finally explains why their draft collapses in the middle. Both are partly right. A structure is not a recipe for a story. It is a description of patterns that readers have responded to for centuries, and a set of questions you can ask of your own draft.

This guide covers the structures novelists use most, what each is good for and where each can mislead you, and ends with a practical way to plan with one without writing by numbers.

## Why structure matters

Readers experience a novel in time. They need to feel that events are going somewhere, that tension rises, and that the ending answers the question the beginning raised. Structure is how you manage that experience: where the big turns fall, how long the setup lasts, when the stakes rise.

Whether you plan everything in advance or discover the story as you write, structure is useful at some point. Planners use it before the draft; discovery writers use it to diagnose the draft afterwards.

## The three-act structure

The oldest and most flexible model divides a story into beginning, middle and end.

1. **Act one: setup (roughly the first quarter).**
   - Introduce the protagonist, their world and what they want.
   - End with the *inciting incident* and a first turning point that commits the protagonist to the story.
2. **Act two: confrontation (roughly the middle half).**
   - Obstacles grow, allies and enemies emerge, the stakes rise.
   - A *midpoint* changes the direction of the story: a revelation, a reversal, a false victory.
   - The act ends at the lowest point, when all seems lost.
3. **Act three: resolution (the final quarter).**
   - The protagonist makes a final choice and faces the climax.
   - The resolution shows the new normal.

**Good for:** almost any story. It is loose enough to fit literary fiction and tight enough to guide a thriller.

**Watch out:** act two is long. Without a strong midpoint, it sags. Many writers split it in two at the midpoint and treat the book as four parts.

## The hero's journey

Drawn from Joseph Campbell's study of myth and popularised for storytellers by Christopher Vogler, the hero's journey follows a protagonist who leaves the ordinary world, is tested in an unfamiliar one and returns changed.

The main stages, in brief:

- **The ordinary world** and the **call to adventure**.
- **Refusal of the call**, then **meeting the mentor**.
- **Crossing the threshold** into the special world.
- **Tests, allies and enemies**.
- **The ordeal**, a confrontation with death in some form.
- **The reward**, then **the road back**.
- **Resurrection**, a final test, and **return with the elixir**.

**Good for:** adventure, fantasy, quest stories and coming-of-age novels.

**Watch out:** applied rigidly, it produces stories that feel familiar in the wrong way. Use the stages as questions, not boxes.

## Save the Cat

Blake Snyder's beat sheet, written for screenwriters and widely adapted by novelists, breaks a story into fifteen beats with approximate positions, from the opening image to the final image. Its strength is precision: it tells you not only what happens but roughly when.

Some of its most useful ideas for novelists:

- **The theme stated:** early on, someone says what the story is really about, and the protagonist does not understand it yet.
- **Fun and games:** the stretch after the first turn where the premise delivers what the cover promised.
- **Bad guys close in:** after the midpoint, pressure mounts from outside and inside.
- **Dark night of the soul:** the emotional low point after the lowest point of the plot.

**Good for:** commercial fiction, and diagnosing pacing problems in any draft.

**Watch out:** the percentages are guidelines from film. Novels breathe differently; do not cut a chapter because a beat arrived two per cent late.

## The seven-point structure

Popularised by the novelist Dan Wells, the seven-point structure starts from the ending and works backwards: decide where the protagonist ends up, then set the beginning as the opposite.

1. **Hook:** the starting state, opposite of the resolution.
2. **Plot turn 1:** the call that sets the story moving.
3. **Pinch 1:** pressure applied; the antagonist shows their strength.
4. **Midpoint:** the protagonist moves from reacting to acting.
5. **Pinch 2:** more pressure, often a loss.
6. **Plot turn 2:** the protagonist gains the last piece they need.
7. **Resolution:** the ending state.

**Good for:** writers who know their ending and need a route to it, and for planning individual subplots.

## The Fichtean curve

Described by the novelist John Gardner in *The Art of Fiction*, the Fichtean curve drops the long setup and throws the protagonist into a series of rising crises from the first pages, with backstory woven in as the story runs.

**Good for:** thrillers, suspense and fast literary novels.

**Watch out:** crisis after crisis can exhaust readers. Vary the intensity and let the reader breathe between peaks.

## Kishōtenketsu

A four-part structure from Chinese and Japanese poetry and storytelling: introduction, development, a twist that brings in something seemingly unrelated, and a conclusion that reconciles the parts. It does not depend on conflict in the Western sense.

**Good for:** quiet, reflective stories, slice-of-life novels and any book where a change of perspective matters more than a fight.

## One story, three structures

To see how the models differ in practice, take one premise: *a lighthouse keeper's daughter discovers that her father has been guiding ships onto the rocks.*

- **Three acts:** act one ends when she finds the wreckers' ledger and decides to tell no one yet; the midpoint is the night she watches him do it; act two ends when her silence costs a life; act three is her choice to signal the ships herself.
- **Hero's journey:** the call is the ledger, the refusal is her loyalty, the mentor is the old coastguard, the ordeal is the storm night, and she returns to the village with the truth as her elixir.
- **Kishōtenketsu:** her quiet life at the lighthouse, the rhythm of the seasons, then the twist, a stranger's letter that recasts her father's kindness, and a conclusion in which she sees her whole childhood differently, without a single confrontation.

The events barely change. What changes is where the weight falls and what kind of book it becomes.

## Common structural problems

- **The saggy middle:** nothing new happens between the first turning point and the climax. Add a midpoint reversal or a subplot that collides with the main plot.
- **The late start:** the story begins on page eighty. Move the inciting incident forward and weave the setup in afterwards.
- **The passive protagonist:** events happen to the hero. Find the choices, and make them costly.
- **The deus ex machina:** the ending is solved by someone or something outside the protagonist. Plant the solution earlier, or make the hero pay for it.

## Structuring subplots

A novel is rarely one line. Subplots, the romance, the rivalry, the family secret, need their own shape, even if smaller. Give each subplot a beginning, a turn and an end, and decide where it crosses the main plot. The strongest subplots put pressure on the main plot at its key moments.

> A subplot that could be lifted out without touching the main story is not a subplot. It is a second book.

## Planning with structure, without writing by numbers

1. **Start with the ending.**
   - Know, even vaguely, where your protagonist ends up and what they lose or win.
2. **Find your four pillars.**
   - The inciting incident, the midpoint, the lowest point and the climax. Most structures agree on these.
3. **Outline each thread as its own arc.**
   - Main plot, character arcs and subplots, each with three to seven beats.
4. **Map the beats to chapters.**
   - See which chapters carry which threads, and where a thread goes silent for too long.
5. **Draft, then check.**
   - After the draft, compare what you wrote to the plan. Change the plan as often as the book.

In Tovik, story arcs are built for this. Each arc has an archetype (main plot, subplot, character arc, romance, quest and others) and an outline of beats, each planned, drafted or written, and each beat can point to the chapter where it happens. Seeing arcs side by side makes it obvious when a subplot disappears for half the book.

## Structure for discovery writers

If you write to find out what happens, an outline may feel like a spoiler. You can still use structure, just later. Write the draft freely, then make a list of its turning points and compare them to a model:

- **Is there an inciting incident in the first fifth?** If it arrives at the halfway point, the first half is probably setup you can compress.
- **Does something change at the middle?** If not, the reader will feel the story circling.
- **Is the climax the protagonist's doing?** If rescue comes from outside, the ending will feel unearned.

Used this way, structure does not tell you what to write. It tells you where the draft you already wrote is asking for help.

## Choosing a structure

- **Writing genre fiction with clear expectations?** Start with three acts or Save the Cat.
- **Writing a quest or a coming-of-age story?** Try the hero's journey.
- **Know your ending but not the route?** Use the seven-point structure.
- **Writing something quiet and reflective?** Look at kishōtenketsu.
- **Already have a draft that feels wrong?** Use any of them as a diagnostic, not a mould.

Structure is scaffolding. It holds the building up while you work and comes down when the book is finished. Readers should feel its strength, never see its shape.

---

*Ready to map your story from hook to ending? [Plan your arcs in Tovik](/login) and keep your beats, chapters and characters in one workspace.*
`;
