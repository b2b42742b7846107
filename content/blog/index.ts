import type { LocalizedText } from "../language";
import * as enBodies from "./posts/en";
import * as esBodies from "./posts/es";

/**
 * The blog: eight long posts on the craft of writing. This module holds every
 * body in both languages, so pages import it on demand (a dynamic import)
 * rather than from their own modules; the list and post pages then pay for
 * it only when they are shown.
 */
export type BlogCategory = "Comparisons" | "Tips" | "How To";

export interface BlogPost {
  /** Lower-case words and digits joined by "-"; the path segment after /blog/. */
  slug: string;
  /** The post title; also the first heading of each body. */
  title: LocalizedText;
  /** One or two sentences for the blog list. */
  description: LocalizedText;
  /** YYYY-MM-DD. */
  publishDate: string;
  category: BlogCategory;
  tags: readonly string[];
  draft: boolean;
  /** A site path under /blog/ ending in ".jpg". */
  heroImage: string;
  /** The body in Markdown. */
  content: LocalizedText;
}

const PUBLISHED = "2026-03-26";

export const blogPosts: readonly BlogPost[] = [
  {
    slug: "best-writing-software-comparison-2024",
    title: {
      en: "Best Writing Software 2026: Complete Comparison Guide for Authors",
      es: "El mejor software de escritura en 2026: guía comparativa completa para autores",
    },
    description: {
      en: "Word processors, manuscript organisers, worldbuilding wikis or an all-in-one workspace? A neutral look at what each kind of tool is built for, and how to choose by the way you write.",
      es: "¿Procesador de textos, organizador de manuscritos, wiki de worldbuilding o un espacio de trabajo integral? Un repaso neutral de para qué sirve cada tipo de herramienta y cómo elegir según tu forma de escribir.",
    },
    publishDate: PUBLISHED,
    category: "Comparisons",
    tags: ["Writing Software", "Writing Tools", "Author Guide", "Scrivener", "Google Docs", "Microsoft Word"],
    draft: false,
    heroImage: "/blog/writing-software-comparison-2026.jpg",
    content: { en: enBodies.bestWritingSoftware, es: esBodies.bestWritingSoftware },
  },
  {
    slug: "character-development-tips",
    title: {
      en: "10 Character Development Tips for Compelling Fiction",
      es: "10 consejos para construir personajes que atrapen al lector",
    },
    description: {
      en: "Ten practical ways to give your characters wants, wounds and contradictions that readers remember long after the last page.",
      es: "Diez maneras prácticas de dar a tus personajes deseos, heridas y contradicciones que el lector recuerde mucho después de la última página.",
    },
    publishDate: PUBLISHED,
    category: "Tips",
    tags: ["Character Development", "Writing Tips", "Fiction Writing", "Storytelling", "Character Arc"],
    draft: false,
    heroImage: "/blog/character-development-tips.jpg",
    content: { en: enBodies.characterDevelopment, es: esBodies.characterDevelopment },
  },
  {
    slug: "how-to-start-story-hook-readers",
    title: {
      en: "How to Start a Story: 14 Proven Hooks That Captivate Readers",
      es: "Cómo empezar una historia: 14 ganchos probados que atrapan al lector",
    },
    description: {
      en: "Fourteen kinds of opening, from the in-medias-res jolt to the quiet voice that promises trouble, with examples and the pitfalls of each.",
      es: "Catorce maneras de abrir una historia, del arranque in medias res a la voz serena que promete problemas, con ejemplos y los riesgos de cada una.",
    },
    publishDate: PUBLISHED,
    category: "How To",
    tags: ["Story Opening", "Writing Hooks", "First Lines", "Creative Writing", "Narrative Technique"],
    draft: false,
    heroImage: "/blog/story-opening-hooks.jpg",
    content: { en: enBodies.storyOpeningHooks, es: esBodies.storyOpeningHooks },
  },
  {
    slug: "how-to-write-realistic-dialogue",
    title: {
      en: "How to Write Realistic Dialogue: 12 Techniques for Natural-Sounding Conversations",
      es: "Cómo escribir diálogos realistas: 12 técnicas para conversaciones naturales",
    },
    description: {
      en: "Twelve techniques for dialogue that sounds like people talking yet still reveals character and moves the plot forward.",
      es: "Doce técnicas para escribir diálogos que suenen a gente real y que, aun así, revelen a los personajes y hagan avanzar la trama.",
    },
    publishDate: PUBLISHED,
    category: "How To",
    tags: ["Dialogue Writing", "Character Voice", "Writing Techniques", "Creative Writing", "Character Development"],
    draft: false,
    heroImage: "/blog/dialogue-writing-techniques.jpg",
    content: { en: enBodies.realisticDialogue, es: esBodies.realisticDialogue },
  },
  {
    slug: "novel-editing-revision-techniques-guide",
    title: {
      en: "Master Novel Editing: Complete Guide to Revision Techniques for Authors",
      es: "Domina la corrección de tu novela: guía completa de técnicas de revisión",
    },
    description: {
      en: "From the cooling-off period to the final read-aloud: the stages of revising a novel draft, and the techniques that make each pass count.",
      es: "Del periodo de reposo a la última lectura en voz alta: las etapas de la revisión de una novela y las técnicas que hacen que cada pasada cuente.",
    },
    publishDate: PUBLISHED,
    category: "How To",
    tags: ["Novel Editing", "Revision Techniques", "Manuscript Editing", "Writing Process", "Self-Editing"],
    draft: false,
    heroImage: "/blog/novel-editing-revision-guide.jpg",
    content: { en: enBodies.novelEditing, es: esBodies.novelEditing },
  },
  {
    slug: "plot-structure-guide-novelists",
    title: {
      en: "Master Plot Structure: Complete Guide for Novelists",
      es: "Domina la estructura de la trama: guía completa para novelistas",
    },
    description: {
      en: "Three acts, the hero's journey, Save the Cat, seven points and more: what each structure is good for, and how to use one without writing by numbers.",
      es: "Tres actos, el viaje del héroe, Save the Cat, los siete puntos y más: para qué sirve cada estructura y cómo usarla sin escribir por números.",
    },
    publishDate: PUBLISHED,
    category: "How To",
    tags: ["Plot Structure", "Novel Writing", "Storytelling", "Three Act Structure", "Hero's Journey"],
    draft: false,
    heroImage: "/blog/plot-structure-guide.jpg",
    content: { en: enBodies.plotStructure, es: esBodies.plotStructure },
  },
  {
    slug: "worldbuilding-guide-fantasy-authors",
    title: {
      en: "Ultimate Worldbuilding Guide for Fantasy Authors",
      es: "La guía definitiva de worldbuilding para autores de fantasía",
    },
    description: {
      en: "Magic systems with a cost, cultures with contradictions and histories that still hurt: how to build a fantasy world that serves the story instead of burying it.",
      es: "Sistemas de magia con un precio, culturas con contradicciones e historias que todavía duelen: cómo construir un mundo de fantasía que sirva a la historia en lugar de sepultarla.",
    },
    publishDate: PUBLISHED,
    category: "Tips",
    tags: ["Worldbuilding", "Fantasy Writing", "Magic Systems", "World Creation", "Fantasy Authors"],
    draft: false,
    heroImage: "/blog/worldbuilding-guide.jpg",
    content: { en: enBodies.worldbuilding, es: esBodies.worldbuilding },
  },
  {
    slug: "writing-romance-elements-relationship-development",
    title: {
      en: "Writing Romance Elements: Complete Guide to Relationship Development",
      es: "Cómo escribir romance: guía completa para desarrollar una relación",
    },
    description: {
      en: "Chemistry, tension, the slow build and the earned ending: how to develop a relationship on the page, whether romance is your genre or a thread in another story.",
      es: "Química, tensión, la construcción lenta y un final merecido: cómo desarrollar una relación sobre el papel, tanto si el romance es tu género como si es un hilo de otra historia.",
    },
    publishDate: PUBLISHED,
    category: "Tips",
    tags: ["Romance Writing", "Relationship Development", "Character Chemistry", "Romantic Tension", "Character Development"],
    draft: false,
    heroImage: "/blog/romance-writing-guide.jpg",
    content: { en: enBodies.romance, es: esBodies.romance },
  },
];

/** The post whose slug equals the given text exactly (letter case and all), or null. */
export function getBlogPost(slug: string): BlogPost | null {
  return blogPosts.find((post) => post.slug === slug) ?? null;
}

/**
 * The body of the post with that slug in that language; the empty text when no
 * post has the slug or the post has no body in the language, which is the case
 * for every language other than English and Spanish.
 */
export function getBlogPostContent(slug: string, language: string = "en"): string {
  const post = getBlogPost(slug);
  if (!post || !Object.hasOwn(post.content, language)) return "";
  return post.content[language as keyof LocalizedText] ?? "";
}
