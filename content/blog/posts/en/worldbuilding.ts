export const worldbuilding = `
# Ultimate Worldbuilding Guide for Fantasy Authors

Every fantasy writer knows the trap. You sit down to write chapter one and three weeks later you have a forty-page history of the Second Dynasty, a conlang with irregular verbs and a map with every river named, and still no chapter one. Worldbuilding is one of the great pleasures of the genre. It is also the easiest way to avoid writing the book.

This guide is about building a world that serves a story: deep enough to feel real, focused enough that it never buries the characters. It covers magic systems, cultures and histories, and a way of keeping it all straight while you write.

## Start from the story, not the map

The most useful worldbuilding question is not "what is this world like?" but "what does *this story* need from its world?" A heist novel needs to know how locks, guards and money work. A war novel needs armies, supply lines and politics. A quiet coming-of-age story in a magical village might need almost none of that, and a great deal about one family's traditions.

> Build wide where the story travels, and deep where the characters live.

Sketch the broad strokes of the whole world, then go deep only where scenes will take place.

## The iceberg principle

Readers feel depth through small, confident details, not through exposition. For every fact on the page, you may know ten more that never appear. That hidden mass is what makes the visible tip feel solid.

- **Show the world through use:** a character who swears by a god tells us about religion more vividly than a chapter on theology.
- **Let characters take things for granted:** people do not explain their own world to each other.
- **Trust the reader:** an unfamiliar word in clear context is a pleasure, not a problem.

## Magic systems

Magic is often the heart of a fantasy world, and the part readers scrutinise most.

### Hard and soft magic

Writers often place magic systems on a spectrum, a distinction popularised by Brandon Sanderson.

- **Hard magic** has clear, explained rules. Readers understand what it can and cannot do, so characters can solve problems with it in ways that feel earned.
- **Soft magic** stays mysterious. It creates wonder and dread, but it should rarely solve the protagonist's problems, or the solutions feel like cheating.

Neither is better. Many of the best-loved fantasies mix a soft, numinous background with one or two harder, well-understood practices in the foreground.

### Costs and limits

What a magic system *cannot* do is more interesting than what it can. Limits create problems, and problems create stories.

1. **Cost:** what does magic take from the user?
   - Physical cost: exhaustion, pain, years of life.
   - Social cost: suspicion, exile, obligation to a patron.
   - Material cost: rare ingredients, bargains, sacrifices.
2. **Limits:** what is impossible, however powerful the user?
   - Range, duration, the kinds of matter or mind it can touch.
3. **Access:** who can use it, and who decides?
   - Birth, training, wealth, faith, chance.

### Magic and society

If magic exists, the world changes around it. Ask how it affects medicine, war, trade, law and religion. A world with healing magic has different attitudes to illness; a world where fire can be summoned has different architecture. Following these consequences is where worldbuilding becomes original.

## Cultures

A culture is a set of answers to shared problems: how to eat, marry, bury the dead, settle disputes, raise children. Inventing a culture means inventing answers that follow from its environment and history.

### Questions to build a culture

- **Environment:** what does the land provide, and what does it withhold?
- **Economy:** what do people trade, and who controls it?
- **Power:** who rules, and how did they get there?
- **Belief:** what do people believe happens after death, and how does that shape how they live?
- **Daily life:** what do they eat for breakfast, and what is considered rude?

### Avoiding monocultures

Real countries contain regions, classes, dialects and dissenters. A fantasy kingdom in which everyone shares the same values feels flat. Give each culture internal disagreements: a reformist faction, a rural–urban divide, a generation that no longer believes what its parents did.

Be careful, too, with cultures modelled on real ones. Borrowing respectfully requires research; borrowing the surface of a real culture for an exotic backdrop tends to produce stereotypes.

## Names and languages

Names are the part of your world readers meet most often, and inconsistent naming is the quickest way to make a world feel assembled rather than grown.

- **Give each culture a sound:** a limited set of sounds and syllable patterns per language makes names from the same place feel related.
- **Avoid apostrophe soup:** an apostrophe in every name is hard to read and rarely means anything.
- **Vary the first letters:** if your three main characters are Kael, Kira and Korin, readers will confuse them.
- **Let names carry history:** a conquered people might have two names for the same river, and which one a character uses says where they stand.

You do not need a full constructed language. A few dozen words, used consistently, go a long way.

## Economy and everyday life

Ask what things cost and who pays. How does a farmer sell her grain? What does a night at an inn cost in the local coin, and how many days' wages is that? Economy is rarely the subject of a scene, but it shapes every scene: who can travel, who can afford a healer, why the bandits are on the road this winter.

## Histories

History is what gives a world weight. Wars leave borders, grudges and ruins; plagues leave customs; revolutions leave statues that some people love and others deface.

- **Write the recent past in detail.** The last two or three generations shape your characters directly.
- **Keep the deep past in legends.** Old history is usually remembered wrong, which is more useful to a story than the truth.
- **Give history winners and losers.** Every official version has a counter-version someone is still telling.

### Time and calendars

Time is easy to forget and hard to fix later. Decide early how your world measures years, months and days, and what it celebrates. If the calendar differs from ours, check that travel times, seasons and ages add up. In Tovik, a custom calendar lets you name your own months and weekdays and give each month its own length, and a timeline can be tied to that calendar so historical events line up in the world's own dates.

## Geography and maps

Maps help both writer and reader, but they are a tool, not the goal.

- Rivers flow downhill and usually to the sea; they rarely split.
- Mountains create rain shadows: wet on one side, dry on the other.
- Cities grow where there is water, trade or defence.
- Travel is slow. On foot, a few dozen kilometres a day is good going.

Place your key locations first, then fill in only what scenes will need. Tovik's atlas lets you upload a map image and place pins for cities, castles, ports and ruins, each of which can link to the location's own page.

## Religion and belief

Belief shapes daily life more than any throne. Even in a world where the gods are real and walk the earth, people will disagree about what they want.

- **Practice over doctrine:** what people actually do, such as prayers before meals, forbidden days and pilgrimage roads, reveals a religion faster than its theology.
- **Institutions:** who speaks for the gods, who pays them, and who profits?
- **Heresy and doubt:** every faith has its quiet sceptics and its loud reformers, and both make good characters.

## A worldbuilding checklist

Before you start a draft, and again before revision, run through this list. It is not a form to fill in; it is a way to find the questions your story has not answered yet.

1. **Power.**
   - Who rules, who resists, and what keeps the current order in place?
2. **Magic or technology.**
   - What can it do, what does it cost, and who controls access to it?
3. **Economy.**
   - What is scarce, what is traded, and who grows rich from it?
4. **Belief.**
   - What do people worship, fear and celebrate?
5. **History.**
   - Which war, disaster or founding still shapes the present?
6. **Geography.**
   - Where are the borders, the roads and the places nobody goes?
7. **Daily life.**
   - What does an ordinary day look like for a servant, a soldier and a child?

## Keeping track of it all

A world grows fast. Within a few chapters you will have invented more names than you can remember, and inconsistency, the bridge that changes sides of the river, is what makes readers lose trust.

Keep a *story bible*: one place for characters, places, cultures, magic and history, searchable and linked. Tovik was built for exactly this: lore entries for factions, magic and history with fields for system, limitations and cost, and key figures; an encyclopedia for terms and names; locations with their own maps; and mentions that link all of it from inside your chapters.

## When to stop building

You are ready to write when you know:

- What the protagonist wants and what stands in the way.
- The rules of magic that the plot depends on.
- The places where the first act happens.
- The one or two historical wounds that still shape the present.

Everything else can be invented when the story needs it, which is often when it is invented best.

---

*Ready to bring your world to life? [Start building in Tovik](/login) and keep your lore, maps and chapters side by side.*
`;
