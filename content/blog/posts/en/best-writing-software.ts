export const bestWritingSoftware = `
# Best Writing Software 2026: Complete Comparison Guide for Authors

Every few months a writer asks the same question in a forum somewhere: *what should I write my novel in?* The honest answer is that the software matters less than the habit of sitting down, but the wrong tool can make a long project feel heavier than it is. A 120,000-word fantasy with four viewpoint characters, two invented calendars and a map asks different things of a program than a tight contemporary novella does.

This guide does not crown a winner. Instead it looks at what writing software offers today, sorts the options into four kinds of tool, compares them side by side and ends with a way to choose by the way *you* work. We make Tovik, so we describe Tovik in detail and the other kinds of tool in general terms: individual products change often, and the only reliable source for what a particular application does is its own documentation.

## What writing software does today

Most tools that novelists use cover some mix of five jobs. Knowing which of them you actually need is most of the decision.

### Drafting

The core job: a comfortable place to put words down. That means reliable saving, formatting that stays out of the way, a word count, and ideally a mode that hides everything except the page. Almost every tool drafts well enough; the differences are in comfort and in what happens when something goes wrong.

### Organising a long manuscript

A novel is too long to hold in one scrolling document without pain. Tools that take structure seriously let you split the book into chapters or scenes, see them as an outline, and keep a synopsis or notes beside each part.

### Keeping track of a world

Names, ages, eye colours, the distance between two cities, the year the old king died. Some writers keep this in their heads or a notebook; others want a *story bible* with a page for every character and place, and links between them.

### Working with other people

Co-authors, editors, critique partners and beta readers all need to see the text, and some need to change it. Real-time co-editing, comments, roles and invitations vary enormously between tools.

### Getting the book out

Sooner or later the manuscript leaves the program: as a Word file for an agent, a PDF for a reader, an EPUB for an e-reader. How well a tool exports decides how much reformatting you do at the end.

## Four kinds of tool

### General word processors

Word processors such as Microsoft Word and Google Docs are where most writers start, and many never leave. They are built for documents of every kind, not for novels in particular. Their strengths are familiarity, formatting and, for the cloud-based ones, sharing. Their weakness for novelists is structure: a 300-page document is hard to navigate, and a story bible lives in separate files or not at all.

### Manuscript organisers

Applications built specifically around long manuscripts, such as Scrivener, treat the book as a collection of pieces you can rearrange, outline and compile into a finished file. They suit writers who draft out of order or restructure heavily. They tend to be desktop programs with a richer, steeper set of options.

### Worldbuilding wikis

Wiki-style tools focus on the world rather than the prose: articles about places, peoples and histories, linked to each other, often with maps and timelines. They suit writers whose setting is as much a project as the story, and are usually paired with a separate program for drafting.

### All-in-one writing workspaces

This is the category Tovik belongs to: the manuscript and the story bible in one project, so that a character mentioned in chapter twelve is one click from her sheet. Tovik combines a chapter editor with characters, locations, items, lore, an encyclopedia, research dossiers, story arcs, relationship trees, timelines, custom calendars, an idea board, an atlas of maps with pins and a file library. It runs in the browser and as a desktop app that keeps working offline, and it exports to DOCX, PDF, EPUB and Markdown.

## Feature comparison

The table rates what each *kind* of tool is typically built for, from ✓ (possible, with some effort) to ✓✓✓✓ (a core strength); ✗ means that kind of tool is not built for the job. Individual products within a category differ, so treat the columns as a starting point and check the documentation of any application you are considering.

| Need | Tovik | Word processors | Manuscript organisers | Worldbuilding wikis |
|---|---|---|---|---|
| Drafting long prose | ✓✓✓ | ✓✓✓✓ | ✓✓✓✓ | ✓ |
| Chapter outline | ✓✓ | ✓ | ✓✓✓✓ | ✗ |
| Character and place records | ✓✓✓✓ | ✗ | ✓✓ | ✓✓✓✓ |
| Records linked from the text | ✓✓✓ | ✗ | ✓✓ | ✓✓✓ |
| Maps with pins | ✓✓✓ | ✗ | ✗ | ✓✓✓ |
| Timelines and custom calendars | ✓✓✓ | ✗ | ✓ | ✓✓✓ |
| Real-time co-writing | ✓✓✓ | ✓✓✓ | ✗ | ✓✓ |
| Version history | ✓✓ | ✓✓✓ | ✓✓ | ✓✓ |
| Working offline | ✓✓ | ✓✓✓ | ✓✓✓✓ | ✓ |
| Export for submission (DOCX, PDF) | ✓✓✓ | ✓✓✓✓ | ✓✓✓✓ | ✓ |
| E-book export (EPUB) | ✓✓ | ✓ | ✓✓✓ | ✗ |

A few notes on Tovik's own column, since we can speak for it precisely:

- **Chapter outline:** Tovik shows chapters as cards with their opening lines and word counts, and story arcs link beats to chapters. It does not reorder chapters by drag and drop.
- **Offline:** the desktop app keeps a local copy of your workspace and queues your changes while the network is down; the browser version needs a connection.
- **Version history:** the data page lists the changes of the last 30 days to chapters and story-bible entries, and restores any of them. Whole projects can be backed up to a ZIP archive.
- **Export:** DOCX, PDF, EPUB and Markdown. There is no HTML export, and the e-book output is deliberately plain.

## How to choose by need

### If you mostly draft and submit

If your process is linear, you keep your notes in your head and your end product is a Word file for an agent, a word processor is hard to beat. Learn its styles and navigation pane, keep one file per book, and back it up.

### If your book is long and structurally complex

Multiple timelines, shifting viewpoints, a middle you expect to rebuild twice: you want a tool that shows the book's shape. A manuscript organiser excels at rearranging; an all-in-one workspace like Tovik adds arcs whose beats point to chapters, so you can see which threads a chapter carries.

### If your world is bigger than your book

Series writers, fantasy and science-fiction authors, anyone with an invented history: the story bible will outgrow a notes file. A wiki gives you depth; Tovik gives you the bible and the manuscript in one place, with mentions that link the two, and a calendar that can count months your world invented.

### If you write with other people

Co-authors need simultaneous editing and clear roles. Cloud word processors are strong here. Tovik lets several people write in the same chapter at once and shares projects with owner, editor and viewer roles, by invitation, invite link or a public page.

### If you write away from a reliable connection

Trains, cabins and cafés with bad wifi: pick a desktop program, or a tool whose desktop version works offline. Check what happens to changes you make offline and how they are sent back.

## Moving between tools

Many writers change software at least once during a book, often when a draft outgrows the tool it started in. A move goes smoothly when you plan it.

- **Move chapter by chapter:** most writing tools import Word documents or plain text. Tovik imports DOCX, PDF and text files into a chapter, so a manuscript can arrive one chapter at a time while you check each one.
- **Rebuild the story bible deliberately:** copying notes across is a chance to tidy them. Start with the characters and places that appear in the next chapters you will write.
- **Keep the old project read-only:** do not edit in two places at once. Export a final copy from the old tool and store it with your backups.
- **Check formatting at the end, not the start:** italics and scene breaks matter; fonts and margins can wait for the export.

## Frequently asked questions

#### Do I need special software to write a novel?

No. Many successful novels were written in whatever program was at hand. Specialised tools help most when a project becomes long, complicated or shared, which is when keeping everything in your head starts to cost more than learning a tool.

#### Is it safe to keep a manuscript online?

It depends on the service and on your own habits. Look for private storage, clear access rules, a history of changes and a way to export everything. Then keep your own backups anyway: one copy on a service and one on a disk you control is a good minimum.

#### Can I use more than one tool?

Yes, and many writers do: a notebook for ideas, one program for drafting and another for the world. The cost is keeping them in step. An all-in-one workspace exists to remove that cost; whether it is worth it depends on how much your story bible and your manuscript need each other.

#### What about AI features?

Some tools now offer AI writing assistance. Whatever you think of it, read how a service treats your text. Tovik does not train AI models on your work and has no AI writing features.

## Questions to ask before you commit

- **Can I get my work out?** Export to at least DOCX and a plain-text format should be standard. Try it with a real chapter before you write a whole book.
- **Where does my data live?** On your disk, on the vendor's servers, or on a server you run? Read the privacy policy, especially on training AI models.
- **What happens if I stop paying or the product disappears?** Plain formats and regular backups are your insurance.
- **How steep is the learning curve?** Power you never learn to use is weight, not power.
- **Does it fit how I already work?** A tool that forces you to plan when you discover the story as you write will be abandoned by chapter three.

## A sensible way to test writing software

Give a candidate two weeks with a real project rather than an afternoon with a blank page.

1. **Import something you have already written.**
   - Use at least three chapters so the structure features have something to show.
   - Check that italics, scene breaks and headings survive.
2. **Build a small story bible.**
   - Create five characters and three places, with a picture each.
   - Link them from the text and see how quickly you can get back.
3. **Write for a week.**
   - Notice friction: saving, distraction, how fast you find a scene.
4. **Export and open the result in another program.**
   - Send the file to a friend on a different device, as you would to an editor.

> The best writing software is the one that disappears while you write and is still there, with everything in order, when you stop.

Whatever you choose, the book gets written one sentence at a time. Choose the tool that makes the next sentence easier.

---

*Want a workspace where your manuscript and your world live together? [Start your project in Tovik](/login) and write your first chapter today.*
`;
