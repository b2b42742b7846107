export const storyOpeningHooks = `
# How to Start a Story: 14 Proven Hooks That Captivate Readers

An agent reading submissions, a browser in a bookshop and a reader sampling an e-book all do the same thing: they read the first page and decide whether to read the second. The opening does not have to contain an explosion. It has to make a promise, raise a question and sound like someone worth listening to.

Below are fourteen kinds of hook, each with a short example written for this article, why it works and the trap to avoid. Most strong openings combine two or three of them.

## What a hook is, and what it is not

A hook is not a trick. It is the first visible edge of the story's real conflict. An opening that promises a murder mystery and delivers a gentle family saga has hooked the wrong reader, and the right one has already put the book down. The best first lines feel, in retrospect, inevitable: after the last page, you read them again and see the whole book folded inside.

That is why hooks work best when they come out of character and situation rather than being bolted on. Each of the fourteen below is a way of exposing, early and sharply, something that is already true about your story.

## Hooks built on action

### 1. In medias res

Start in the middle of something already happening, and let the reader catch up.

> By the time Ilse reached the bridge, the water had already taken the first house.

**Why it works:** momentum. The reader is running before they know where to.

**Watch out:** action without a person to care about is noise. Give us one human detail inside the chaos.

### 2. The decision

Open at the moment a character chooses something they cannot take back.

> Tomas signed the confession at 4:12 in the morning, in his best handwriting, for a murder he had not committed.

**Why it works:** a choice implies a reason, and the reader wants it.

**Watch out:** the choice must matter within the first chapter, not only on page two hundred.

### 3. The countdown

Tell the reader that time is running out.

> There were nine days left before the wedding, and the bride had not been seen for three of them.

**Why it works:** a deadline turns every scene into a race.

**Watch out:** honour the clock. If the deadline stops mattering, the reader notices.

## Hooks built on mystery

### 4. The impossible statement

Begin with something that cannot be true, stated as if it were ordinary.

> On the morning of her funeral, my grandmother made pancakes.

**Why it works:** the reader has to resolve the contradiction.

**Watch out:** the explanation must be as interesting as the question. A dream is not an answer.

### 5. The withheld fact

Let the narrator know something the reader does not, and make it plain that they are holding it back.

> We never spoke about what happened at the lake, and after that summer we never went back.

**Why it works:** curiosity is a strong engine, and a narrator with a secret is instantly a person.

**Watch out:** do not tease for too long. Pay out part of the secret early to earn the rest.

### 6. The strange detail

One object, sound or behaviour that does not fit.

> The new tenant paid his rent in coins so old that the bank sent them to a museum.

**Why it works:** specificity signals that the writer knows exactly what they are doing.

**Watch out:** the detail should grow into the story, not sit there as decoration.

## Hooks built on voice

### 7. The confiding narrator

A first-person voice that speaks directly, and with personality, to the reader.

> I should tell you up front that I am not a reliable person, but I am an excellent liar, and those are different things.

**Why it works:** voice is intimacy, and intimacy makes people keep reading.

**Watch out:** a charming voice with nothing to say wears thin by page three. Attach it to a situation quickly.

### 8. The bold claim

An opinion, a rule or a generalisation that the story will test.

> Every family has one person who keeps the list of grudges. In ours, it was the dog.

**Why it works:** it sets tone and theme at once, and invites the reader to argue.

**Watch out:** avoid claims so broad they sound like an essay. Bring it down to these people quickly.

### 9. The unusual perspective

Tell the story from a vantage point the reader has not stood in before.

> The lighthouse had watched the Harlan boys drown each other in small ways for forty years.

**Why it works:** novelty, and the promise of seeing the familiar new.

**Watch out:** the device must sustain a book, or you must know when to let it go.

## Hooks built on character and world

### 10. The character in trouble

Not an action scene, but a person in a situation that is about to get worse.

> Dana had lied on her application about speaking Portuguese, and the client had just flown in from Lisbon.

**Why it works:** sympathy plus anticipation. We wince, and we read on to see it unfold.

**Watch out:** the trouble should reveal character, not just set up comedy.

### 11. The ordinary world, with a crack

Show normal life for a paragraph, then break it.

> Every Thursday the market sold fish, bread and second-hand boots. This Thursday it also sold Mrs Aldine's husband, who had been missing since March.

**Why it works:** the reader learns the rules just in time to watch them break.

**Watch out:** keep the ordinary part short. Normal is only interesting when it is about to stop.

### 12. The setting as threat

Let the place itself be the first antagonist.

> The ice road opened for six weeks a year, and every year it kept one truck.

**Why it works:** it builds world and menace together, which is especially useful in fantasy, science fiction and thrillers.

**Watch out:** resist the long weather report. One striking fact beats three paragraphs of description.

## Hooks built on structure

### 13. The flash-forward

Show a moment from later in the story, then step back to how it began.

> Six months from now, I will be standing in a courtroom, explaining why I stole a horse. This is how it started.

**Why it works:** the reader knows where the road goes and wants to see how it gets there.

**Watch out:** the flash-forward creates a promise. If the later scene does not deliver what the opening implied, readers feel cheated.

### 14. The dialogue opening

Start with a line of speech that throws the reader into a relationship.

> "If you are going to bury him in the garden," my mother said, "at least wait until the neighbours are at church."

**Why it works:** a conversation is conflict in miniature, and a good line reveals two people at once.

**Watch out:** readers do not yet know who is talking. Anchor the line with a speaker and a setting in the next sentence.

## How to choose your hook

1. **Start from the story's central question.**
   - What will the reader be wondering for three hundred pages? The opening should raise that question, or a smaller one of the same kind.
2. **Match the genre's promise.**
   - A thriller can open with a body. A cosy mystery probably should not open with a graphic one.
3. **Write three different openings.**
   - Use three different hooks from this list, then read them aloud a day later. One will sound like the book.
4. **Check the opening after the draft is finished.**
   - First chapters are often written before the writer knows the story. Many authors find their real opening two or three scenes in.

## Hooks by genre

Genres train their readers to expect certain kinds of opening. You do not have to obey, but you should know what you are playing against.

- **Thriller and crime:** danger, a body, a deadline or a secret on the first page. Mystery and countdown hooks are at home here.
- **Fantasy and science fiction:** a world that is strange from the first line, anchored in a person. The strange detail and the setting-as-threat hooks do double work, building the world while they hook.
- **Romance:** the voice of a lead and a hint of the person who will upend their life. Character-in-trouble and confiding-narrator openings are common.
- **Literary fiction:** voice, image and a question about a life. Bold claims and unusual perspectives work well, and readers will give a quiet opening more time.
- **Horror:** the ordinary world with a crack, and a sense that the crack will widen.

## Revising an opening: a worked example

Here is a first draft of an opening, the kind many of us write on the way into a story:

> It was a cold morning in November. Lena woke up early, as she always did, and made coffee in the small kitchen of her flat above the bakery. She had lived there for six years, ever since her divorce.

Nothing is wrong with these sentences, but nothing is happening in them either. The reader learns facts, not a question. Now the same material, reordered around a hook:

> The bakery downstairs had not opened, and in six years it had never once failed to open. Lena stood at her window with her coffee going cold and watched the baker's van sit in the frost, its driver's door wide open.

The cold, the flat, the six years and the bakery are all still there. The divorce can wait for chapter two. What changed is that the facts now serve a question: *what happened to the baker?*

## Openings to avoid

Some openings are so common that agents mention them by name. They are not forbidden, but they start the book with a handicap.

- **Waking up:** the alarm clock, the stretch, the look in the mirror. Nothing has happened yet, and the reader can tell.
- **The weather report:** description with no one looking at it.
- **The info-dump:** three paragraphs of history before anyone speaks or acts.
- **The false dream:** a thrilling scene that turns out not to have happened. Readers feel tricked, and they remember.

## The first page checklist

- **A person:** someone the reader can picture and begin to care about.
- **A question:** something the reader wants answered.
- **A voice:** sentences that could only come from this book.
- **A direction:** a sense that things are about to change.

If you keep opening drafts in Tovik, you can keep each candidate as its own chapter and switch between them in the outline until one of them earns its place. Whichever hook you choose, it is a promise. The rest of the book is how you keep it.

---

*Found the first line that won't let go? [Start your next chapter in Tovik](/login) and keep writing while the hook is still fresh.*
`;
