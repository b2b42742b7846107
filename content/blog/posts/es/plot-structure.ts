export const plotStructure = `
# Domina la estructura de la trama: guía completa para novelistas

La estructura de la trama tiene mala fama. A algunos autores les suena a fórmula que fabrica libros idénticos; para otros es el salvavidas que por fin explica por qué su borrador se desmorona a mitad de camino. Ambos tienen parte de razón. Una estructura no es una receta para una historia. Es la descripción de unos patrones a los que los lectores llevan siglos respondiendo, y un conjunto de preguntas que puedes hacerle a tu propio borrador.

Esta guía repasa las estructuras que más usan los novelistas, para qué sirve cada una y en qué puede despistarte, y termina con una forma práctica de planificar con una de ellas sin escribir por números.

## Por qué importa la estructura

Los lectores viven una novela en el tiempo. Necesitan sentir que los acontecimientos van a alguna parte, que la tensión crece y que el final responde a la pregunta que planteó el principio. La estructura es la manera de gobernar esa experiencia: dónde caen los grandes giros, cuánto dura el planteamiento, cuándo sube lo que está en juego.

Tanto si lo planificas todo de antemano como si descubres la historia al escribirla, la estructura te será útil en algún momento. Quien planifica la usa antes del borrador; quien descubre, para diagnosticarlo después.

## La estructura en tres actos

El modelo más antiguo y flexible divide la historia en principio, desarrollo y desenlace.

1. **Primer acto: planteamiento (más o menos el primer cuarto).**
   - Presenta al protagonista, su mundo y lo que quiere.
   - Termina con el *incidente incitador* y un primer punto de giro que compromete al protagonista con la historia.
2. **Segundo acto: confrontación (más o menos la mitad central).**
   - Los obstáculos crecen, aparecen aliados y enemigos, sube lo que está en juego.
   - Un *punto medio* cambia el rumbo de la historia: una revelación, un revés, una falsa victoria.
   - El acto termina en el punto más bajo, cuando todo parece perdido.
3. **Tercer acto: desenlace (el último cuarto).**
   - El protagonista toma una última decisión y se enfrenta al clímax.
   - El desenlace muestra la nueva normalidad.

**Sirve para:** casi cualquier historia. Es lo bastante holgada para la novela literaria y lo bastante firme para guiar un thriller.

**Cuidado:** el segundo acto es largo. Sin un punto medio potente, se hunde. Muchos autores lo parten en dos por el punto medio y tratan el libro como si tuviera cuatro partes.

## El viaje del héroe

Surgido del estudio de los mitos de Joseph Campbell y difundido entre guionistas y narradores por Christopher Vogler, el viaje del héroe sigue a un protagonista que abandona el mundo ordinario, se pone a prueba en uno desconocido y regresa transformado.

Las etapas principales, en resumen:

- **El mundo ordinario** y **la llamada a la aventura**.
- **El rechazo de la llamada** y, después, **el encuentro con el mentor**.
- **El cruce del umbral** hacia el mundo especial.
- **Pruebas, aliados y enemigos**.
- **La odisea**, un enfrentamiento con la muerte en alguna de sus formas.
- **La recompensa** y **el camino de vuelta**.
- **La resurrección**, una prueba final, y **el regreso con el elixir**.

**Sirve para:** aventuras, fantasía, historias de búsqueda y novelas de iniciación.

**Cuidado:** aplicado a rajatabla, produce historias que resultan familiares en el peor sentido. Usa las etapas como preguntas, no como casillas.

## Save the Cat

La hoja de beats de Blake Snyder, escrita para guionistas y muy adaptada por novelistas, divide la historia en quince momentos con una posición aproximada, de la imagen inicial a la imagen final. Su punto fuerte es la precisión: no solo te dice qué ocurre, sino más o menos cuándo.

Algunas de sus ideas más útiles para novelistas:

- **El tema enunciado:** al principio, alguien dice de qué trata en realidad la historia, y el protagonista todavía no lo entiende.
- **Diversión y juegos:** el tramo posterior al primer giro en el que la premisa da lo que prometía la cubierta.
- **Los malos estrechan el cerco:** tras el punto medio, la presión crece desde fuera y desde dentro.
- **La noche oscura del alma:** el punto más bajo en lo emocional, después del punto más bajo de la trama.

**Sirve para:** la ficción comercial, y para diagnosticar problemas de ritmo en cualquier borrador.

**Cuidado:** los porcentajes vienen del cine. Las novelas respiran de otra manera; no cortes un capítulo porque un momento haya llegado con un dos por ciento de retraso.

## La estructura de siete puntos

Popularizada por el novelista Dan Wells, la estructura de siete puntos empieza por el final y trabaja hacia atrás: decide dónde termina el protagonista y sitúa el comienzo en el extremo opuesto.

1. **Gancho:** el estado inicial, contrario al del desenlace.
2. **Primer giro:** la llamada que pone la historia en marcha.
3. **Primera presión:** el antagonista muestra su fuerza.
4. **Punto medio:** el protagonista pasa de reaccionar a actuar.
5. **Segunda presión:** más presión, a menudo una pérdida.
6. **Segundo giro:** el protagonista consigue la última pieza que necesita.
7. **Desenlace:** el estado final.

**Sirve para:** autores que conocen su final y necesitan el camino hasta él, y para planificar cada subtrama por separado.

## La curva de Fichte

Descrita por el novelista John Gardner en *El arte de la ficción*, la curva de Fichte prescinde del planteamiento largo y lanza al protagonista a una serie de crisis crecientes desde las primeras páginas, mientras el pasado se va entretejiendo sobre la marcha.

**Sirve para:** thrillers, novelas de suspense y novelas literarias de ritmo vivo.

**Cuidado:** una crisis tras otra puede agotar al lector. Varía la intensidad y deja respirar entre un pico y el siguiente.

## Kishōtenketsu

Una estructura en cuatro partes procedente de la poesía y la narrativa china y japonesa: presentación, desarrollo, un giro que introduce algo aparentemente ajeno y una conclusión que reconcilia las partes. No depende del conflicto en el sentido occidental.

**Sirve para:** historias tranquilas y reflexivas, novelas costumbristas y cualquier libro en el que un cambio de mirada importe más que un enfrentamiento.

## Una historia, tres estructuras

Para ver cómo se diferencian los modelos en la práctica, toma una sola premisa: *la hija del farero descubre que su padre lleva años desviando barcos hacia las rocas.*

- **Tres actos:** el primer acto termina cuando encuentra el libro de cuentas de los saqueadores y decide no contárselo a nadie todavía; el punto medio es la noche en que lo ve hacerlo; el segundo acto termina cuando su silencio cuesta una vida; el tercero es su decisión de hacer ella misma señales a los barcos.
- **Viaje del héroe:** la llamada es el libro de cuentas, el rechazo es su lealtad, el mentor es el viejo guardacostas, la odisea es la noche de tormenta, y vuelve al pueblo con la verdad como elixir.
- **Kishōtenketsu:** su vida tranquila en el faro, el ritmo de las estaciones, después el giro, la carta de un desconocido que cambia el sentido de la bondad de su padre, y una conclusión en la que ve toda su infancia de otra manera, sin un solo enfrentamiento.

Los acontecimientos apenas cambian. Lo que cambia es dónde recae el peso y qué clase de libro resulta.

## Problemas estructurales habituales

- **La parte central que se hunde:** no ocurre nada nuevo entre el primer punto de giro y el clímax. Añade un revés en el punto medio o una subtrama que choque con la trama principal.
- **El arranque tardío:** la historia empieza en la página ochenta. Adelanta el incidente incitador y entreteje después el planteamiento.
- **El protagonista pasivo:** los acontecimientos le ocurren al héroe. Busca sus decisiones y haz que le cuesten.
- **El deus ex machina:** el final lo resuelve alguien o algo ajeno al protagonista. Siembra antes la solución, o haz que el héroe pague por ella.

## Estructurar las subtramas

Una novela rara vez es una sola línea. Las subtramas, el romance, la rivalidad, el secreto familiar, necesitan su propia forma, aunque sea menor. Dale a cada una un principio, un giro y un final, y decide dónde se cruza con la trama principal. Las mejores subtramas presionan sobre la trama principal justo en sus momentos clave.

> Una subtrama que se puede extraer sin tocar la historia principal no es una subtrama. Es otro libro.

## Planificar con estructura sin escribir por números

1. **Empieza por el final.**
   - Ten claro, aunque sea a grandes rasgos, dónde acaba tu protagonista y qué pierde o gana.
2. **Encuentra tus cuatro pilares.**
   - El incidente incitador, el punto medio, el punto más bajo y el clímax. Casi todas las estructuras coinciden en ellos.
3. **Esboza cada hilo como un arco propio.**
   - Trama principal, arcos de personajes y subtramas, cada uno con entre tres y siete momentos clave.
4. **Reparte los momentos entre los capítulos.**
   - Mira qué capítulos sostienen qué hilos, y dónde un hilo se queda callado demasiado tiempo.
5. **Escribe y después comprueba.**
   - Tras el borrador, compara lo escrito con el plan. Cambia el plan tantas veces como cambie el libro.

En Tovik, los arcos narrativos están pensados para esto. Cada arco tiene un arquetipo (trama principal, subtrama, arco de personaje, romance, búsqueda y otros) y un esquema de hitos, cada uno previsto, en borrador o escrito, y cada hito puede apuntar al capítulo en el que ocurre. Ver los arcos uno junto a otro deja en evidencia cuándo una subtrama desaparece durante medio libro.

## La estructura para quien escribe sin mapa

Si escribes para descubrir lo que pasa, un esquema previo puede parecerte un destripe. Aun así puedes usar la estructura, solo que más tarde. Escribe el borrador con libertad y después haz una lista de sus puntos de giro y compárala con un modelo:

- **¿Hay un incidente incitador en la primera quinta parte?** Si llega a mitad del libro, la primera mitad probablemente sea planteamiento que se puede condensar.
- **¿Cambia algo en el centro?** Si no, el lector sentirá que la historia da vueltas.
- **¿El clímax es obra del protagonista?** Si el rescate llega de fuera, el final parecerá inmerecido.

Usada así, la estructura no te dice qué escribir. Te dice dónde pide ayuda el borrador que ya has escrito.

## Qué estructura elegir

- **¿Escribes ficción de género con expectativas claras?** Empieza por los tres actos o por Save the Cat.
- **¿Escribes una historia de búsqueda o de iniciación?** Prueba el viaje del héroe.
- **¿Conoces el final pero no el camino?** Usa la estructura de siete puntos.
- **¿Escribes algo tranquilo y reflexivo?** Échale un vistazo al kishōtenketsu.
- **¿Ya tienes un borrador que no termina de funcionar?** Usa cualquiera de ellas como diagnóstico, no como molde.

La estructura es un andamio. Sostiene el edificio mientras trabajas y se desmonta cuando el libro está terminado. El lector debe sentir su solidez, nunca ver su forma.

---

*¿Quieres trazar tu historia del gancho al desenlace? [Planifica tus arcos en Tovik](/login) y ten tus hitos, capítulos y personajes en un mismo espacio de trabajo.*
`;
