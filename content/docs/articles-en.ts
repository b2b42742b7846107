import type { DocsSlug } from "./index";

/** English article bodies, keyed by slug. */
export const docsBodiesEn: Record<DocsSlug, string> = {
  introduction: `
# Welcome to Tovik

Tovik is a planning and writing workspace for novelists. Your manuscript, your story bible and your plans live in one project, so the book and the world behind it stay in step while both keep changing.

## One connected workspace

- **Focused writing:** chapters save themselves a moment after you stop typing, and an @ in the text mentions a character, place, item or lore entry.
- **Maps that hold places:** upload a map image, pin it, and let each pin point to a location of your story bible.
- **Linked records:** characters carry the items they own, locations and items carry their lore, and arc beats point to chapters.
- **Pictures for comics and concept art:** Tovik has no comic panel tools; sketches and references live in the file library, and the drawing board saves freehand drawings there.
- **Offline work:** the desktop app keeps working without a network and sends your changes once the connection returns.
`,

  dashboard: `
# Workspace Dashboard

The dashboard is the first page of a project: its title, genre and description over a backdrop made of the project's own words, from chapter titles to the names of your characters, places and ideas.

## What it shows

- **Progress:** the total word count of all chapters and the number of chapters. Tovik does not track chapter states such as draft or final.
- **Entry statistics:** how many characters, locations, lore entries and ideas the project holds.
- **Quick links:** Continue Writing opens the manuscript, and cards lead to characters, lore, locations, ideas, the atlas, timelines and files.
- **Recent entries:** the sidebar lists each module's entries, the most recently changed first.
`,

  "manuscript-editor": `
# Manuscript Editor

The manuscript is where the book gets written, one chapter at a time, on a page-like sheet in the paper size, typeface and colour you choose.

## Writing in Tovik

### 1. Distraction-free writing

Focus mode (Ctrl+Shift+F) hides the header, the toolbar and the sidebar and leaves you with the page. A chapter saves itself a moment after you stop typing, and until the save succeeds a copy waits in the browser; Ctrl+S saves at once.

### 2. Mentions

Type \`@\` and a few letters: Tovik searches your characters, locations, items and lore and shows each match with its picture and the start of its description. Pick one to insert a mention; clicking it later opens the entry.

### 3. Organising chapters

The Outline view shows every chapter as a card with its opening lines and word count. Add chapters there or from the sidebar, and delete one from its card's menu. Chapters keep the order in which they were created; Tovik has no drag-and-drop reordering.
`,

  ideas: `
# Idea Board

The idea board catches the thoughts that arrive at the wrong moment. An idea is a short card, a name and a few lines of text, captured from the board or with the quick-idea button in the sidebar.

## Working with cards

- **Columns:** the board view has three columns, New Ideas, In Progress and Done; drag a card to change its status.
- **Tags:** write @heist or @villain anywhere in an idea and the word becomes a tag you can filter by.
- **Search:** narrow the stream to the cards that contain a word.
- **From card to page:** Tovik does not turn cards into chapters or character sheets; when an idea is ready, create the chapter or character and carry the text across.
`,

  characters: `
# Characters Database

Every character has a sheet: a portrait, five short fields (role, status, age, nationality, occupation) and rich-text sections for summary, appearance, personality, character arc, notes and full background.

## Building a sheet

- **Variants:** keep alternative images of a character, an older self or a disguise, on the Variants tab.
- **Backpack:** every item whose owner is this character appears in the backpack.
- **Attached lore:** connect the factions, beliefs and histories the character belongs to.

## Mentions lead back

Mention a character with @ in a chapter and the mention opens the character's sheet, so the manuscript and the cast are always one click apart.
`,

  locations: `
# Locations Planner

A location has a name, a region, a rich-text description and a map image of its own. Its description can be written by several co-authors at once.

## Mapping a place

- **Regions:** Tovik keeps places in one flat list; write the larger place a location belongs to in its Region field.
- **Sensory notes:** use the description for what a visitor sees, hears and smells.
- **Pins:** click the location's map to drop a pin and give it a note.
- **Residents:** mention the characters who live there with @, and attach the lore that belongs to the place.
- **Atlas:** pins on your atlas maps can point to the location.
`,

  items: `
# Items & Relics

Items are the objects a story turns on: heirlooms, weapons, keys, letters. Each has a name, a category, a rarity from Common to Artifact, a current value, a cover image and a rich-text description.

## What to record

- **Origin and maker:** who made it, where and why; write it in the description and attach the lore it comes from.
- **Owner:** choose a character as the current owner and the item appears in that character's backpack. Tovik keeps one owner per item, so note earlier owners in the description.
- **Rules of use:** what the item does, what it costs and who can use it.
`,

  "lore-database": `
# Lore Database

Lore holds the rules and the memory of your world. Each entry has a category you name yourself, the fields System / Origin, Limitations/Cost, History/Origin and Key Figures, a section for core rules, a reference image and a full description.

## Categories that work

- **Factions:** guilds, houses and orders, with their aims, members and enemies.
- **Magic and natural laws:** what is possible, what it costs and where it breaks.
- **Historical events:** wars, plagues and foundings, and what they left behind.
- **Cosmology and religions:** gods, myths and the shape of the world.

## Diagrams

Every entry can hold a diagram of connected nodes (sources, concepts, images and outcomes) that shows how a system works.
`,

  arcs: `
# Narrative Arcs

Story arcs plan how a character or a plot travels from beginning to end. Choose an archetype (character arc, main plot, subplot, redemption, romance, quest, theme or custom), link a character if the arc is theirs, and outline it in beats.

## Beats and progress

- **Plot beats:** each beat has a title, a description and a status: planned, drafted or written.
- **Chapters:** link a beat to the chapter where it happens.
- **Progress:** written beats, and drafted ones at half weight, show how far the arc has come.
- **Subplots side by side:** the arcs page shows every arc as a card, filtered by archetype if you like, so threads can be compared at a glance.
`,

  timelines: `
# Chronological Timelines

A timeline spreads events along a horizontal line across the years. Each timeline follows the story, the world or a single character, so you can keep several side by side.

## Working with events

- **Parallel timelines:** create one timeline per thread and switch between them.
- **Time scale:** ticks fall every one, five, ten or fifty years, depending on the span of your events.
- **Links:** an event can name its location and the characters involved. Events do not link to chapters or lore; mention those in the event's notes.
- **Custom dates:** tie a timeline to one of your calendars and its dates use that calendar's months and years.
`,

  calendar: `
# Custom Calendars

Not every world counts its days the way we do. A calendar in Tovik is either Gregorian or custom, and a custom one has the months and weeks you give it.

## Dates that fit your world

- **Months:** name each month and give it its own number of days.
- **Weeks:** name the days of the week, as many as your world has.
- **Celestial cycles and holidays:** Tovik has no moon phases or recurring feasts; record them as events.
- **Events:** choose a day and mark an event on it, with notes, a place and the characters involved; the agenda lists the chosen day's events.
- **Timelines:** link a calendar to a timeline and share its events, so both show the same dates.
`,

  relationships: `
# Relationship Graphs

A relationship tree maps how your characters are bound to each other. Add characters from your cast as nodes, then drag from one node to another to connect them.

## Connections

- **Kinds:** give a connection a type: ally, family, romance, mentor, rival or enemy.
- **Labels:** say what the bond really is, such as "sworn rivals" or "owes him her life".
- **One-sided relationships:** a connection is drawn as a line without a direction, so spell out a one-sided feeling in its label, such as "secretly envies".
- **Opening a connection:** select it to change its type and label in the inspector; select a character to reach their sheet from there.
`,

  "interactive-map": `
# Interactive Maps

The atlas turns a map image into a working map of your world, with pins for cities, castles, ports and ruins, each linked to the location it stands for.

## Four steps

1. **Upload a map image:** create a map and choose its picture from your files, or upload a new one.
2. **Place pins:** click the map where a place lies, then give the pin a name, an icon and a colour.
3. **Link pins to locations:** choose a location for the pin; an unnamed pin takes the location's name.
4. **Trace journeys:** Tovik draws no routes, so lay a square or hexagonal grid over the map to count the legs of a journey, and write the route in the pins' notes.
`,

  encyclopedia: `
# Integrated Encyclopedia

The encyclopedia is the glossary of your project: the words, people, places and institutions a reader has to keep straight. Entries are grouped by first letter and can be filtered by category.

## Entries and links

- **Categories:** concept, term, person, place, event, object, creature, organization or other.
- **Alternate names and tags:** a search finds an entry under any of its names.
- **Summary:** a one-paragraph blurb above the full article.
- **See also:** link related entries by hand; Tovik does not link matching terms automatically.
`,

  research: `
# Research Library

Research dossiers keep what you learned next to the book that needs it. A dossier has a topic, tags and a status: active, lead, resolved or archived.

## Inside a dossier

- **Findings:** the facts you settled on, in rich text.
- **Sources:** books, articles, web pages, interviews and videos, each with a title and an address or citation.
- **Open questions:** tick them off as they are answered.
- **Notes:** dated notes that build a log of your research.
- **Images:** reference pictures live in the file library and can be placed in the working description.
`,

  "color-schemes": `
# Comic Color Schemes

Tovik has no colour palettes or swatch lists for comic work. This page says what it offers for that need today.

## What you can do

- **Palette images:** upload colour studies and palette pictures to the file library, where they stay with the project.
- **Colour codes:** keep the hex codes of a scheme in a lore entry or a research dossier and copy them from there.
- **Sketches:** try colours on the drawing board and save the result to the library as a PNG image.
`,

  "drawing-organizer": `
# Drawing Organizer

Tovik keeps drawings in the file library rather than on separate boards.

## Drawing and keeping

- **Drawing board:** open the full-screen drawing board from the file library, sketch, and save the drawing to the library as a PNG image.
- **Character sketches:** use a drawing as a character's portrait or as one of their variant images.
- **Backgrounds and storyboards:** give files clear names, such as storyboard-ch3-01, and find them with the name search and the image filter.
- **Drawing over a picture:** the image picker's Draw tab lets you sketch on top of the current image.
`,

  "strip-templates": `
# Strip Panel Templates

Tovik has no comic page layouts, panel grids or grid customiser. This page says what it offers for comic work today.

## What you can do

- **Scripts:** write the script in the manuscript, one chapter per page, scene or issue.
- **Thumbnails:** sketch page layouts on the drawing board and keep them in the file library.
- **Reference sheets:** keep characters, locations and items in the story bible, with their images, so every panel draws on the same facts.
`,

  projects: `
# Multi-Project Hub

A project holds one book or one series: its chapters, story bible, plans and files. Keep as many projects as you like and switch between them from the sidebar or the projects page.

## Keeping projects apart

- **Separate worlds:** each project has its own chapters, entries and files, and every page works on the active project.
- **Covers:** give each project a cover image.
- **Backups:** on the Data History page, download a whole project, uploaded files included, as a ZIP archive and restore it later. The desktop app can also back up to a folder.
- **Deleting:** type the project's title to confirm.
`,

  files: `
# Asset Library

The file library is the project's central store for images and text files: maps, portraits, reference photos and notes.

## Using your files

- **Upload:** drop files on the page or choose them; images and text files are accepted.
- **Browse:** switch between gallery, grid and list, filter by images, documents and other files, and search by name.
- **Attach to records:** portraits, item covers, map images and lore reference images are chosen from the library, and images can be placed in any chapter.
- **Offline:** the desktop app keeps the list of your files offline; opening or downloading a file needs a connection.
`,

  collaborators: `
# Real-Time Collaborators

Share a project with co-authors, editors or beta readers by inviting an e-mail address, by sending an invite link, or by making the project public.

## Roles

- **Owner:** created the project and manages members, invitations, the link and public access.
- **Editor:** reads and changes the project.
- **Viewer:** reads without changing anything.

## Writing together

Several people can write in the same chapter, or the same location description, at once, and each sees the others' changes as they type. Changes made offline in the desktop app are sent in order when it reconnects, not merged line by line, so agree who works on which chapter.
`,

  export: `
# Multi-Format Export

The export page turns the active project into a file in three steps: choose a format, choose what to include, and export.

## Formats

- **DOCX:** for agents, editors and further work in a word processor.
- **PDF:** for sharing and printing.
- **EPUB:** a reflowable e-book for readers and tablets.
- **Markdown:** plain text with light formatting. Tovik does not export HTML.

## A story-bible document

Switch the manuscript off and characters, locations, lore, items and ideas on, and a PDF or Markdown export becomes a reference document of your world.
`,

  settings: `
# Workspace Settings

Settings gathers your profile, the active project's details and the look of the workspace.

## What you can change

- **Appearance:** a light or dark theme and the interface language; in the manuscript, the appearance panel sets font, size, spacing, paper and page size.
- **Keyboard shortcuts:** Ctrl+S saves a chapter, Ctrl+Shift+F switches focus mode, Alt+N adds a chapter or a character, and Ctrl+Enter saves a quick idea (Cmd on a Mac).
- **Storage and backups:** backups and the version history of the last 30 days are on the Data History page.
- **Danger zone:** delete your account and all its data.
`,

  syncing: `
# Cloud Syncing

Tovik saves as you go: chapters and story-bible entries are saved a moment after your last change, without a save button.

## Online and offline

- **Local first on the desktop:** the desktop app keeps a copy of your workspace in a local database, so it opens and works without a network.
- **Background sync:** changes made offline wait in a queue and are sent in order when the connection returns, with a few retries if the server refuses one.
- **Only what changed:** Tovik saves record by record, so editing a chapter sends that chapter, not the whole project.
- **In the browser:** every change goes straight to the server, and unsaved chapter text is kept in the browser until it is saved.
`,
};
