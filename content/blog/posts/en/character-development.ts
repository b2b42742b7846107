export const characterDevelopment = `
# 10 Character Development Tips for Compelling Fiction

Readers forgive a slow chapter, a coincidence, even a hole in the plot, if they care about the person it is happening to. They rarely forgive a protagonist who feels like a mannequin carried from scene to scene. The good news is that compelling characters are not an accident of talent. They come from a handful of decisions you can make on purpose, and revisit when a character goes flat.

Here are ten of them, each with a small exercise you can try on the character you are writing now.

## 1. Give them a want and a need

A character's **want** is what they are consciously chasing: the promotion, the stolen crown, the girl across the street. Their **need** is what would actually make them whole, and it is usually something they cannot yet see: to forgive their father, to stop performing, to accept help. The story lives in the gap between the two.

> Mara wants to win the regional baking contest her mother never won. She needs to stop measuring herself against her mother at all.

**Try this:** write one sentence for the want and one for the need. If they are the same sentence, you have found a goal, not a character.

## 2. Find the wound behind the behaviour

Most distinctive behaviour is a defence. The man who jokes through every funeral, the woman who over-prepares for every meeting: something taught them that this was safe. You do not need a tragic backstory for everyone, but you need to know *why* your character reacts the way they do.

- Ask what happened the first time they felt the fear that now drives them.
- Ask what they concluded about the world from it. That conclusion, the *lie they believe*, is often more useful than the event itself.

## 3. Let them make active choices

A character who only reacts is a passenger. Even in a story where terrible things happen *to* someone, they must decide how to respond, and those decisions should have consequences that drive the next chapter.

Look at your outline and mark each turning point. Who made the choice that caused it? If the answer is "the plot", "the villain" or "luck" too often, find a place where your protagonist can choose, and choose badly.

Bad choices are a gift. A detective who hides evidence to protect her brother has made the rest of the book harder for herself, and every chapter that follows carries that weight. A detective who simply finds the evidence has only moved the story one square forward.

## 4. Build contradictions

Real people are inconsistent in consistent ways. A ruthless negotiator who cannot bring herself to sell her late husband's car. A gentle nurse with a savage competitive streak at the chess club. Contradictions make a character feel observed rather than designed, and they create scenes: put the character where their two sides collide.

**Try this:** list three adjectives that describe your character, then write a short scene in which they act against one of them, and believably.

## 5. Give them a voice of their own

Cover the dialogue tags in a scene. Can you still tell who is speaking? Voice is vocabulary, rhythm, what a character notices and what they refuse to say. A retired sailor and a teenage coder should not describe the same storm in the same words.

- **Vocabulary:** the words they reach for, and the ones they would never use.
- **Rhythm:** long looping sentences or clipped ones.
- **Attention:** what they notice first when they walk into a room.
- **Evasion:** the subjects they steer away from.

> "Weather's turning," the sailor said, and went to check the lines. The coder looked at her phone: seventy per cent chance of rain, which meant nothing, which meant everything.

Two people, one storm, and without a single tag you know which is which.

## 6. Show the inner life through specific detail

"She was nervous" tells. "She counted the ceiling tiles again, and got forty-one again" shows. Specific, slightly unexpected detail does two jobs at once: it makes the moment vivid and it tells us who is looking.

Choose one physical habit, one object they carry and one place they go when they need to think. Use them sparingly; a habit mentioned on every page becomes a tic of the writer, not the character. The best details also change with the story: the ceiling-tile counter who, in the last chapter, no longer needs to count.

## 7. Define them through relationships

Nobody is the same person with their boss, their sister and their oldest friend. Relationships reveal sides of a character that no amount of description can, and they create the friction scenes need.

Map the people around your protagonist. For each one, note what that person wants from them and what they hide from that person. In Tovik, a relationship tree lets you place the cast as nodes and label each connection, from "ally" to "rival", with a line about what the bond really is; writers often find the most interesting scene in the connection they had not thought about.

## 8. Plan the arc, but let it surprise you

A character arc is the change between who someone is on page one and who they are on the last page. It can be:

1. **Positive:** they overcome the lie they believe.
   - Example: the cynic learns to trust.
2. **Negative:** they embrace the lie, or a worse one.
   - Example: the idealist becomes the tyrant he opposed.
3. **Flat:** they already hold the truth and change the world around them.
   - Example: the steadfast mentor who never bends.

Decide which kind you are writing before you draft, and mark the three or four moments where the change becomes visible. Then stay open. The best arcs often bend during the draft, when a character refuses to do what the outline wanted.

## 9. Raise the cost of change

Change is only meaningful if it costs something. If your character can become brave without losing anything, the reader will not believe the bravery. Make them pay: a friendship, a comfortable belief, a version of themselves they liked.

**Try this:** at the climax, ask what your protagonist is giving up, not only what they are winning. If the answer is "nothing", the climax is a prize-giving, not a turning point.

The cost does not have to be dramatic. In a quiet literary novel, the price of change might be a single conversation the character has avoided for twenty years. What matters is that the reader has seen, earlier in the book, how much that conversation frightens them.

## 10. Keep a living record

Characters drift over a long draft. Eyes change colour, a sister becomes a cousin, a fear from chapter three is forgotten by chapter twenty. Keep a sheet for every character you will write more than once: the basics, the want and the need, the wound, the voice notes, the arc.

A story bible does not have to be elaborate. It has to be where you will actually look. In Tovik each character has a sheet with a portrait, short fields for role, status, age, nationality and occupation, and sections for summary, appearance, personality, character arc and notes. Mention a character with @ while you write, and the mention takes you back to the sheet when you need to check a detail.

## A character interview

When a character will not come alive, interview them. Write the answers in their voice, not yours, and do not stop at the first answer: the second and third are usually truer.

1. **What do you want more than anything right now?**
   - Then ask: and if you got it, what would you want next?
2. **What are you most afraid people will find out about you?**
   - The answer is often the key to the wound.
3. **Who do you blame for the worst thing that ever happened to you?**
   - Notice whether they blame themselves, someone else, or no one.
4. **What would you never do?**
   - Keep the answer. At some point the story should push them towards it.
5. **What do you do on a free afternoon?**
   - Small habits make large characters feel lived in.

You will not use most of the answers. The point is to hear the voice, and to find the one surprising answer that changes how you write the next scene.

## Antagonists and secondary characters

The tips above apply to everyone, but two groups deserve a note of their own.

### Antagonists

An antagonist is the protagonist of their own story. Give them a want that makes sense from where they stand, a wound that explains their methods and at least one quality the reader can respect. The most unsettling villains are the ones whose arguments are almost convincing.

- **Opposing wants:** the antagonist's goal should make the protagonist's impossible, not merely inconvenient.
- **Mirror and contrast:** many strong antagonists share the hero's wound and chose a different answer to it.

### Secondary characters

Mentors, friends, siblings and rivals keep the world populated and the protagonist honest. Each needs at least one want of their own and one moment in which they surprise us. A best friend who disagrees with the hero at the worst possible time is worth ten who only offer support.

## Three common mistakes

- **The résumé character:** pages of backstory, hobbies and favourite foods, and no want. Detail is only useful when it bears on a choice.
- **The mouthpiece:** a character who exists to deliver the author's opinions. Readers hear the author's voice and stop believing in the person.
- **The too-perfect hero:** competent, kind and right about everything. Give them a flaw that costs them something in the story, not a charming quirk.

## Putting it together

You do not need to apply all ten tips to every character. A bit player needs a voice and one specific detail. A protagonist needs the full treatment. Somewhere in between sit the antagonist, the love interest and the best friend, who each need at least a want of their own, so that they are not simply there to serve the hero.

When a character feels flat, come back to this list and ask which question you have not answered yet. The answer usually is the scene you were missing.

---

*Ready to give your cast the depth they deserve? [Open your character sheets in Tovik](/login) and start building people your readers will remember.*
`;
