export const realisticDialogue = `
# How to Write Realistic Dialogue: 12 Techniques for Natural-Sounding Conversations

Record a real conversation and transcribe it, and you will find something surprising: it is almost unreadable. People repeat themselves, trail off, say "um" and "like", talk over each other and spend minutes on nothing. Realistic dialogue in fiction is not a recording. It is an illusion of real speech, compressed and shaped so that every exchange does work: revealing character, building tension or moving the story on.

These twelve techniques will help you write conversations that sound natural on the page and still earn their place in the scene.

## Part one: sounding like people

### 1. Cut the small talk, keep the texture

"Hello, how are you?" "Fine, and you?" "Fine." Three lines and nothing has happened. Enter the conversation late, after the greetings, and leave it early, before the goodbyes. If you need the texture of politeness, summarise it: *They got through the weather and the traffic before she asked about the money.*

### 2. Let characters interrupt and evade

Real people rarely answer the question they were asked. They deflect, change the subject, answer a different question or answer with a question. Evasion is one of the richest tools you have, because the reader notices what is not being said.

> "Did you call your father?"
>
> "The car's making that noise again."

One line, and we know there is a father, a difficulty and a character who avoids it.

### 3. Give each character a distinct voice

A retired judge, a nineteen-year-old chef and a nervous accountant should not sound alike. Voice comes from:

- **Word choice:** formal or casual, technical or plain, old-fashioned or current.
- **Sentence length:** the judge's careful clauses against the chef's fragments.
- **Habits:** a phrase they overuse, a word they mispronounce, a way of ending sentences.
- **What they notice:** the accountant sees prices, the chef sees ingredients.

Test it by covering the names: if you cannot tell who is speaking, sharpen the voices.

### 4. Use dialect and slang lightly

A few well-chosen words suggest an accent or a region better than phonetic spelling, which tires the reader and can easily become caricature. Choose syntax and vocabulary over apostrophes. *"I'm after telling you"* carries an Irish rhythm without a single dropped letter.

Slang dates quickly. Unless the book is set in a specific year, prefer expressions that will still make sense in a decade.

## Part two: making dialogue work

### 5. Write subtext, not text

The most powerful dialogue is about something other than what the words say. Two sisters arguing over who keeps their mother's teapot are arguing about which of them their mother loved more. Let the surface topic carry the deeper one, and trust the reader to feel it.

**Try this:** write a scene in which two characters discuss something trivial while the real subject, a betrayal or a confession, is never named.

### 6. Make every exchange change something

At the end of a conversation, something should be different: a piece of information revealed, a relationship shifted, a decision made, a threat delivered. If you can delete the scene and nothing in the story changes, it is a chat, not a scene.

Ask three questions of each conversation:

1. **What does each character want from this exchange?**
   - Even "to be left alone" is a want.
2. **Who gets it, and at what cost?**
   - The power between them should tilt, even slightly.
3. **What does the reader learn?**
   - About the story, the characters or the world.

### 7. Avoid "as you know, Bob"

When characters tell each other things they both already know, the reader hears the author explaining. *"As you know, our father left the company to us both when he died three years ago."* No one talks like this. Let the information arise from conflict: a character who disagrees about what the will meant, or an outsider who genuinely needs it explained.

### 8. Keep speeches short

Long monologues are rare in life and usually dull in fiction. Break them up with interruptions, reactions and small actions. If a character really must speak at length, a confession or a villain's explanation, make sure the other character is doing something: resisting, reacting, planning an escape.

## Part three: on the page

### 9. Use "said" and get out of the way

"Said" and "asked" are nearly invisible; readers slide over them. "Exclaimed", "retorted", "opined" and "ejaculated" draw attention to the writer. If you feel the need for a fancy tag, the line itself probably needs work.

Often you need no tag at all. In a two-person exchange, the reader can follow several lines without one, as long as the voices are distinct. In a scene with three or more speakers, tag more often than feels necessary; a reader who loses track of who is talking has to go back, and going back is where readers put books down.

Adverbs attached to tags deserve the same suspicion. "She said coldly" is usually a sign that the line is not cold enough on its own.

### 10. Replace tags with action beats

An action beat is a short description of what a character does, placed next to their line. It identifies the speaker and adds movement and meaning.

> Priya set the knife down very carefully. "Say that again."

The careful knife tells us more about her anger than "she said angrily" ever could. Do not overdo it: a beat on every line turns a conversation into choreography.

### 11. Punctuate correctly

Dialogue punctuation trips up even experienced writers, and errors pull readers out of the story.

- **Comma before a tag:** "I'll be late," she said.
- **Period before a beat:** "I'll be late." She grabbed her keys.
- **Interruptions:** an em dash for a line that is cut off, an ellipsis for one that trails away.
- **New speaker, new paragraph:** always, even for a single word.

### 12. Read it aloud

The fastest test of dialogue is your own voice. Read the scene aloud, or better, have someone read it with you. You will hear the stiff lines, the tongue-twisters and the speeches that go on too long. Where you stumble, the reader will too.

## Common dialogue problems and their fixes

- **Everyone sounds the same:** write a paragraph of each character describing the same event, in their own voice, before you revise the scene.
- **Too many names in direct address:** people rarely say each other's names. Cut most of them.
- **Characters agree too easily:** add friction. Even allies disagree about how.
- **The scene drags:** cut the first and last few lines of the exchange and see what you lose. Usually nothing.
- **The plot stalls:** check whether the conversation changes anything. If not, merge it with another scene or cut it.

## A scene before and after

Here is a flat version of an exchange between a woman and her brother, who has borrowed money he cannot repay:

> "Hi, Daniel. How are you?"
>
> "I'm fine, Ruth. Listen, I know I owe you five thousand pounds and I can't pay it back this month."
>
> "I'm very angry about that, because I needed that money for the roof."

Everything is stated, nothing is felt. Now the same beat with evasion, subtext and an action beat:

> Daniel was already holding the kettle when she came in. "I made your tea. The way you like it."
>
> Ruth looked at the cup, then up at the ceiling, at the brown stain spreading above the window. "It rained last night."
>
> "I know." He pushed the cup an inch towards her. "I know, Ruthie."

The money is never mentioned, and it is all either of them is talking about.

## Dialogue and point of view

Who is narrating shapes what a conversation can show.

- **Close third or first person:** the viewpoint character's thoughts can run beside the spoken lines, so the gap between what they say and what they think becomes a tool. Use it sparingly; a thought after every line slows the scene to a crawl.
- **Distant or omniscient narration:** without access to thoughts, the subtext has to live in the words, the pauses and the gestures. This is where action beats earn their keep.
- **Indirect speech:** not every exchange needs quotation marks. *He told her the car would not be ready until Thursday, and she told him exactly what she thought of Thursdays.* Summarising the routine parts of a conversation leaves room for the lines that matter.

## Exercises to sharpen your ear

1. **Eavesdrop with a notebook.**
   - In a café or on a train, write down one exchange word for word, then rewrite it as fiction. Notice what you cut.
2. **Write a scene in dialogue only.**
   - No tags, no beats, no description. If the reader cannot follow who is speaking, the voices are not distinct yet.
3. **Translate a scene between characters.**
   - Give the same lines to two different characters and rewrite them until each version could only be spoken by that person.
4. **Write an argument about nothing.**
   - Two people fight over where to park. Let the reader discover, without being told, what they are really fighting about.

## Keeping voices consistent across a novel

Over a long book, voices drift. The sardonic sidekick softens, the formal aunt starts using contractions, and nobody notices until a beta reader does. Keep short voice notes on each character's sheet: favourite expressions, words they never use, how they speak when angry. In Tovik you can keep those notes on the character's page, and mention the character with @ from the chapter you are writing, so the sheet is a click away when a line sounds wrong.

> Good dialogue sounds like people talking. Great dialogue sounds like *these* people, and no one else, talking about something that matters to them.

Write the conversation fast, then revise it slowly. The illusion of spontaneity is almost always the product of a second draft.

---

*Ready to let your characters talk? [Open a chapter in Tovik](/login) and start the conversation your story has been waiting for.*
`;
