export const novelEditing = `
# Master Novel Editing: Complete Guide to Revision Techniques for Authors

Finishing a first draft is an achievement most people who start a novel never reach. It is also the moment the real work begins. A first draft is you telling yourself the story; revision is shaping that story for a reader who cannot see inside your head.

Revision goes best in stages, from the largest questions to the smallest. Fixing commas in a chapter you will later cut is wasted effort, and polishing a scene before you know whether the plot holds is the most common way writers get stuck in an endless edit. This guide walks through the stages in order, with the techniques that make each pass count.

## Stage 0: Let it rest

Put the draft away. Two weeks is a minimum; six is better. You need distance to read the book as a stranger would, to see what is on the page rather than what you meant to put there.

Use the time well:

- **Start something else:** a short story, research for the next book, anything that fills the part of your head the novel occupied.
- **Keep a notes file:** ideas about the draft will arrive anyway. Write them down and do not act on them yet.
- **Make a safe copy:** before you change anything, keep a version of the finished first draft you can always return to.

## Stage 1: The read-through

Read the whole draft in as few sittings as you can, ideally in a different format from the one you wrote it in. Export it as a PDF or an e-book and read it on a tablet; the change of shape tricks your brain into reading rather than remembering.

Do not fix anything during this read. Take notes instead, and keep them brief:

- Where did you get bored?
- Where were you confused?
- Which characters felt alive, and which felt like furniture?
- Where did the book surprise you, in a good way?

At the end, write one paragraph about what the book is about. Not the plot: the heart of it. That paragraph will guide every decision that follows.

## Stage 2: Structural editing

Structural editing deals with the big pieces: plot, character arcs, pacing, point of view. It is the most demanding stage and the one writers most often skip, because it can mean rewriting whole chapters.

### Build a reverse outline

Go through the draft chapter by chapter and write down, in one or two lines each, what actually happens, not what you planned. Then add:

1. **The purpose of each chapter.**
   - What would the story lose without it?
2. **The point-of-view character and their goal in the chapter.**
   - If you cannot name a goal, the chapter may be drifting.
3. **The change by the end of the chapter.**
   - Information, relationships, stakes: something should move.

Seen as a list, the draft reveals its shape: the sagging middle, the subplot that disappears for ten chapters, the two chapters that do the same job.

### Check the arcs

For each major character, trace the arc across the reverse outline. Where does the change begin, where does it turn, where is it complete? If a character's transformation happens off the page, or all at once in the last chapter, you have found work to do.

### Fix pacing

Pacing problems usually show up in the read-through as boredom or rush. Look for:

- **Sagging middles:** long stretches where the stakes do not rise.
- **Rushed endings:** the climax resolved in a page after three hundred pages of build-up.
- **Repeated beats:** the same kind of scene, the argument, the chase, the revelation, happening twice with the same result.

The usual remedies are cutting, merging and raising stakes, rarely adding.

## Stage 3: Scene editing

Once the structure holds, go scene by scene. Each scene should have:

- **A goal:** someone wants something.
- **Conflict:** something stands in the way.
- **An outcome:** the scene ends differently from how it began.

Scenes that lack one of the three are not always wrong (a quiet scene after a battle can be a deliberate breath), but they should be choices, not accidents. Mark them in your reverse outline and decide, one by one, whether each earns its place.

Open each scene as late as possible and close it as early as possible. Check that the setting is clear within the first paragraph, that the point of view does not wander, and that the emotional temperature changes.

## Stage 4: Line editing

Now the sentences. Line editing is about rhythm, clarity and voice.

### What to look for

- **Filter words:** "she saw", "he felt", "she noticed". Usually you can cut the filter and show the thing directly.
- **Weak verbs propped up by adverbs:** "walked slowly" is often "trudged", "ambled" or "crept", each of which says something different.
- **Repetition:** the same word twice in a paragraph, the same sentence shape three times in a row.
- **Crutch words:** every writer has them. "Just", "really", "actually", "suddenly" are common ones. Search for yours and cut most of them.
- **Clarity:** if a sentence needs a second reading, it needs a second draft.

### Read aloud

Reading aloud is the single most effective line-editing technique. Your ear catches what your eye forgives: awkward rhythm, accidental rhymes, dialogue nobody would say, sentences that run out of breath.

## Stage 5: Feedback

At some point you need other readers. Time it well: after the structural edit, so they are not pointing out problems you already know about, and before the final polish, so you do not spend effort on prose that might change.

> Readers are usually right that something is wrong, and often wrong about what it is or how to fix it.

- **Critique partners:** other writers who will read for craft.
- **Beta readers:** readers of your genre who will tell you where they lost interest.
- **Sensitivity and expert readers:** for communities or subjects you are writing from outside.

Look for patterns. One reader's complaint is an opinion; three readers stumbling at the same chapter is a fact.

## Stage 6: Copyediting and proofreading

The final passes deal with correctness: grammar, spelling, punctuation, consistency.

### Consistency

Long novels breed inconsistencies: a character's eye colour changes, a town is spelled two ways, a Tuesday becomes a Thursday. Keep a style sheet with names, spellings, ages and key dates, or better, a story bible you can check quickly. In Tovik, character sheets, locations and a timeline or calendar hold those facts, and a mention in the text takes you straight to the entry.

### Proofreading

Proofread last, after everything else has stopped moving. Change the font or the format again, read slowly, and if you can, have someone else do a final pass. You will always miss errors in your own text, because you read what you meant to write.

## A revision schedule that works

Many writers find it easier to revise against a plan than against a feeling. A schedule for a 90,000-word novel might look like this:

1. **Weeks 1 to 2: read-through and reverse outline.**
   - No changes to the text, only notes.
2. **Weeks 3 to 6: structural revision.**
   - Cut, merge and rewrite chapters until the outline holds.
3. **Weeks 7 to 10: scene and line editing.**
   - Aim for a steady number of chapters a day rather than a number of hours.
4. **Weeks 11 to 14: beta readers.**
   - Work on something else while they read.
5. **Weeks 15 to 16: final revisions, copyedit and proofread.**
   - Address the patterns in the feedback, then polish.

Adjust the numbers to your life. The point is the order, and a finish line you can see.

## Self-editing checklists

Checklists keep a long revision honest. Use one per pass, and resist the urge to fix everything at once.

#### Structure

- Does the inciting incident arrive early enough?
- Does each act end with a change the protagonist cannot undo?
- Does every subplot have a beginning, a turn and an ending?
- Does the climax come from the protagonist's choice?

#### Character

- Does each major character want something in every scene they appear in?
- Can you trace each arc through at least three visible moments?
- Do secondary characters have a life beyond serving the protagonist?

#### Prose

- Have you searched for your crutch words?
- Does each chapter open with a clear sense of who, where and when?
- Is every piece of dialogue earning its place?

## Working with a professional editor

If you hire an editor, know which kind you need. A **developmental editor** works on structure and character, a **line editor** on prose, a **copyeditor** on correctness and consistency, and a **proofreader** on the final typeset text. Hiring them in the wrong order is expensive: a beautifully copyedited chapter that the developmental edit later removes is money spent twice. Send the cleanest draft you can, say what worries you about it, and ask for samples before you commit.

## Protect your drafts while you revise

Revision is destructive by nature. You will cut scenes you later want back. Work in a way that makes undoing possible:

- Keep dated copies of each major draft.
- Move cut scenes to a separate file instead of deleting them.
- Use tools that keep history. Tovik's data page lists the changes of the last 30 days to each chapter and can restore an earlier version, and a whole project can be saved as a backup archive before a big restructure.

## Knowing when to stop

No novel is ever perfect. At some point, changes stop making the book better and only make it different. When your edits start swapping one acceptable word for another, and your beta readers' notes have been addressed, it is time to send the book out, or to start the next one.

---

*Ready to turn your draft into a finished novel? [Open your manuscript in Tovik](/login) and start your revision with your chapters, notes and history in one place.*
`;
