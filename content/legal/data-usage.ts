import type { ContentLanguage } from "../language";
import type { DataUsageText } from "./types";

export const dataUsageTexts: Record<ContentLanguage, DataUsageText> = {
  en: {
    title: "Data Usage and AI",
    introduction:
      "At Tovik, we believe your creative work is yours alone. We are committed to transparency regarding how we handle your data and our stance on Artificial Intelligence.",
    points: [
      {
        icon: "database",
        title: "Service Improvement Only",
        text: "We only use data to improve the service based on anonymized statistics and voluntary surveys. This helps us understand which features are most used and how we can make the platform better for everyone.",
      },
      {
        icon: "circuit-brain",
        title: "No AI Training",
        text: "We will not train AI models on your work. Your manuscripts, characters, and world-building notes are private and are never used as training data for any generative AI.",
      },
      {
        icon: "shield-check",
        title: "You Own Your Data",
        text: "We do not claim ownership of your work. Everything you create on Tovik remains 100% your intellectual property.",
      },
      {
        icon: "badge-check",
        title: "No Selling Data",
        text: "We do not sell your data to third parties. Your information and creative content are not for sale.",
      },
    ],
    footnote: "Last updated: May 2026",
  },
  es: {
    title: "Uso de Datos e IA",
    introduction:
      "En Tovik creemos que tu obra creativa te pertenece solo a ti. Por eso queremos ser transparentes sobre cómo tratamos tus datos y sobre nuestra postura ante la inteligencia artificial.",
    points: [
      {
        icon: "database",
        title: "Solo Mejora del Servicio",
        text: "Solo usamos datos para mejorar el servicio, a partir de estadísticas anonimizadas y encuestas voluntarias. Así sabemos qué funciones se usan más y cómo podemos mejorar la plataforma para todos.",
      },
      {
        icon: "circuit-brain",
        title: "Sin Entrenamiento de IA",
        text: "No entrenaremos modelos de IA con tu obra. Tus manuscritos, tus personajes y tus notas sobre tu mundo son privados y nunca se usan como datos de entrenamiento para ninguna IA generativa.",
      },
      {
        icon: "shield-check",
        title: "Tú Eres el Dueño",
        text: "No reclamamos la propiedad de tu obra. Todo lo que creas en Tovik sigue siendo, al cien por cien, tu propiedad intelectual.",
      },
      {
        icon: "badge-check",
        title: "No Vendemos tus Datos",
        text: "No vendemos tus datos a terceros. Tu información y tu contenido creativo no están en venta.",
      },
    ],
    footnote: "Última actualización: Mayo de 2026",
  },
};
